/*
 * Builds list rows from an options struct, plus the check box and divider that go with them. The
 * constructor lays out the leading part, the texts and the trailing widget once; later theme or
 * enabled changes just restyle them through applyTheme. A left press sets a flag, the release
 * clears it and runs the action through tap(). In checkbox rows neither a click on the box nor a
 * tap on the row changes the box for good: both report the wanted value, and the owner has to set
 * the box afterwards.
 */
#include "ui/controls/list_tile.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 8;
constexpr int kIconSize = 24;
constexpr int kIconGap = 16;
constexpr int kOneLineHeight = 56;
constexpr int kTwoLineHeight = 72;
constexpr int kHoverAlpha = 10;
constexpr int kPressAlpha = 24;
constexpr int kCheckSize = 18;
constexpr int kCheckTarget = 40;

class DividerLine : public QWidget
{
public:
    DividerLine()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().divider);
    }
};

} // namespace

// The title label reads m_options, not the parameter, which has already been moved from; this
// relies on m_options being declared before m_title.
ListTile::ListTile(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options)), m_title(new QLabel(m_options.title))
{
    // Makes Qt repaint the row when the pointer enters or leaves, which the hover tint in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    row->setSpacing(kIconGap);
    if (m_options.leading) {
        row->addWidget(m_options.leading, 0, Qt::AlignVCenter);
    } else if (m_options.leadingIcon) {
        auto *icon = new QLabel(IconFont::glyph(m_options.leadingIcon));
        icon->setObjectName(QStringLiteral("leadingIcon"));
        icon->setFont(IconFont::font(kIconSize));
        icon->setFixedSize(kIconSize, kIconSize);
        icon->setAlignment(Qt::AlignCenter);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (m_options.subtitleWidget) {
        // m_subtitle stays null in this case, so subtitleLabel() returns null while
        // subtitleWidget() returns the caller's widget.
        m_subtitleWidget = m_options.subtitleWidget;
        texts->addWidget(m_subtitleWidget);
    } else if (!m_options.subtitle.isEmpty()) {
        m_subtitle = new QLabel(m_options.subtitle);
        m_subtitle->setWordWrap(true);
        m_subtitleWidget = m_subtitle;
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    if (m_options.trailing)
        row->addWidget(m_options.trailing, 0, Qt::AlignVCenter);
    // Has to follow the layout calls, which make the labels descendants of the tile. Labels inside
    // the caller's own widgets are found too; mouse events then go to whatever holds the label
    // instead of stopping at it.
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyTheme();
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ListTile::applyTheme);
}

QString ListTile::title() const
{
    return m_title->text();
}

// Does not look at the enabled state; for mouse input Qt already withholds events from a disabled
// widget.
void ListTile::tap()
{
    if (m_options.onTap)
        m_options.onTap();
}

// Raises the natural height to 56, or 72 with a subtitle: a content height of 40 under a lone
// title becomes 56, while 90 stays 90.
QSize ListTile::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    const int minimum = m_subtitleWidget ? kTwoLineHeight : kOneLineHeight;
    return QSize(natural.width(), qMax(minimum, natural.height()));
}

void ListTile::applyTheme()
{
    const AppTheme &theme = currentTheme();
    const bool enabled = isEnabled();
    m_title->setFont(theme.font(m_options.titleSize, m_options.titleWeight));
    setTextColor(m_title, enabled ? theme.listText : theme.disabled);
    if (m_subtitleWidget) {
        m_subtitleWidget->setFont(theme.font(m_options.subtitleSize));
        setTextColor(m_subtitleWidget, enabled ? theme.scheme.onSurfaceVariant : theme.disabled);
    }
    // Null when the row was built without a leading glyph, since the name is given to that label
    // alone in the constructor.
    if (auto *icon = findChild<QLabel *>(QStringLiteral("leadingIcon")))
        setTextColor(icon, enabled ? theme.icon : theme.disabled);
    setMinimumHeight(m_subtitleWidget ? kTwoLineHeight : kOneLineHeight);
    update();
}

void ListTile::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Disabling swaps the text and icon colours, so the theme has to be applied again.
    if (event->type() == QEvent::EnabledChange)
        applyTheme();
}

// Paints just the translucent tint, with the pressed strength taking precedence over hover. The
// child widgets are drawn on top of it, and a row without an action gets no tint.
void ListTile::paintEvent(QPaintEvent *)
{
    if (!m_options.onTap || !isEnabled() || !(m_pressed || underMouse()))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(currentTheme().listText, m_pressed ? kPressAlpha : kHoverAlpha));
}

void ListTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_options.onTap)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void ListTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Releasing outside the row cancels the tap. The pressed state is reset first and the callback
    // runs last, so this handler uses no member after it returns.
    if (rect().contains(event->position().toPoint()))
        tap();
}

CheckMark::CheckMark(bool checked, QWidget *parent) : QAbstractButton(parent)
{
    // Must come before setChecked, which has no effect on a button that is not checkable.
    setCheckable(true);
    setChecked(checked);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// The clickable area is 40 pixels square, larger than the 18-pixel box drawn at its centre.
QSize CheckMark::sizeHint() const
{
    return QSize(kCheckTarget, kCheckTarget);
}

void CheckMark::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box(0, 0, kCheckSize, kCheckSize);
    box.moveCenter(QRectF(rect()).center());
    if (!isChecked()) {
        painter.setPen(QPen(theme.scheme.onSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2-pixel pen straddles its path, so insetting by 1 keeps the outline within the same
        // 18 pixels as the filled box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.scheme.primary);
    painter.drawRoundedRect(box, 2, 2);
    QPainterPath tick;
    // The tick's corners are fractions of the box: at 18 pixels the stroke starts about 4 right
    // and 9.4 down, dips to 7.6 and 13, then rises to 14 and 5.4.
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    painter.setPen(QPen(theme.scheme.onPrimary, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

ListTile *checkboxListTile(const QString &title, const QString &subtitle, bool checked, std::function<void(bool)> onChanged)
{
    ListTile::Options options;
    options.title = title;
    options.subtitle = subtitle;
    return checkboxListTile(std::move(options), checked, std::move(onChanged));
}

ListTile *checkboxListTile(ListTile::Options options, bool checked, std::function<void(bool)> onChanged)
{
    auto *mark = new CheckMark(checked);
    options.trailing = mark;
    // The tap gives the value the box would get; the box itself shows what the store says.
    options.onTap = [mark, onChanged] { onChanged(!mark->isChecked()); };
    // Has no parent yet, so the caller must place it in a layout or delete it. The tile takes in
    // the box as its trailing widget, which keeps the captured pointer valid for the row's action.
    auto *tile = new ListTile(options);
    QObject::connect(mark, &QAbstractButton::clicked, tile, [mark, onChanged](bool nowChecked) {
        // Qt has already flipped the box when clicked arrives, so it is put back before reporting.
        // Clicking an unchecked box gives nowChecked true, returns the box to unchecked and calls
        // onChanged(true), the same value a tap on the row gives. setChecked does not emit
        // clicked, so this does not recurse.
        mark->setChecked(!nowChecked);
        onChanged(nowChecked);
    });
    return tile;
}

QWidget *thinDivider()
{
    return new DividerLine;
}
