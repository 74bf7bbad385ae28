/*
 * Lays out, paints and handles the mouse for a menu tile whose colours and decoration come from
 * subclasses. Painting runs from background through decoration and title to the press or hover
 * tint, all under one rounded clip, while the count is a child widget placed on resize. A press
 * starts a timer, and whichever comes first, timeout or release, decides between long press and
 * tap.
 */
#include "pages/cards/menu_card.h"

#include "ui/theme/app_theme.h"
#include "pages/cards/fitted_text.h"
#include "ui/controls/rolling_counter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLongPressMs = 500;
constexpr int kCountSize = 18;
constexpr qreal kCountLetterSpacing = 1;
constexpr int kHoverAlpha = 14;
constexpr int kPressAlpha = 36;
constexpr int kPreferredWidth = 160;
} // namespace

// Does not call refreshColors(), which needs the subclass's textColor(); each subclass constructor
// does that once its own members are ready.
MenuCard::MenuCard(const QString &title, qint64 count, bool selected, Actions actions, QWidget *parent)
    : HoverAware<QWidget>(parent), m_title(title), m_selected(selected), m_actions(std::move(actions)), m_counter(new RollingCounter(count, this))
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave, which the hover tint depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        // Without a long press action the flag stays false, so a long hold still counts as a tap
        // on release.
        if (!m_actions.onLongPress)
            return;
        m_longPressed = true;
        m_actions.onLongPress();
    });
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &MenuCard::refreshColors);
}

void MenuCard::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void MenuCard::setCount(qint64 count)
{
    m_counter->setValue(count);
}

void MenuCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    refreshColors();
}

// The counter is a separate widget and does not ask for colours, so font and colour must be pushed
// to it after each theme or selection change.
void MenuCard::refreshColors()
{
    QFont countFont = currentTheme().font(kCountSize, QFont::Bold);
    countFont.setLetterSpacing(QFont::AbsoluteSpacing, kCountLetterSpacing);
    m_counter->setTextFont(countFont);
    m_counter->setTextColor(textColor());
    update();
}

QRect MenuCard::titleBox() const
{
    const QRect block = rect().marginsRemoved(kTextPadding);
    return QRect(block.left(), block.top(), block.width(), kTitleRowHeight - kTitleRowEmptyBottom);
}

QSize MenuCard::sizeHint() const
{
    // 10 + 36 + 20 + 8 makes a height of 74, which the fixed vertical policy holds.
    return QSize(kPreferredWidth, kTextPadding.top() + kTitleRowHeight + kCountRowHeight + kTextPadding.bottom());
}

void MenuCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect block = rect().marginsRemoved(kTextPadding);
    // Starts below the full title row, including its empty bottom: y 46 to 66 in a 74 high card.
    m_counter->setGeometry(block.left(), block.top() + kTitleRowHeight, block.width(), kCountRowHeight);
}

void MenuCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(corners);
    painter.fillRect(rect(), backgroundColor());
    paintDecoration(painter);
    paintTitle(painter);
    if (m_pressed || isHovered())
        painter.fillRect(rect(), withAlpha(textColor(), m_pressed ? kPressAlpha : kHoverAlpha));
}

void MenuCard::paintTitle(QPainter &painter)
{
    const QRect box = titleBox();
    // Two lines of the smallest size may reach into the row's empty bottom, never into the count.
    const QRect room(box.topLeft(), QSize(box.width(), kTitleRowHeight));
    // Fitted into the full 36 pixel row, not the 26 of titleBox(), so that two lines find room
    // more often.
    const FittedText fitted = fitText(m_title, currentTheme().font(kTitleMaxSize, QFont::Bold), room.size(), kTitleMaxSize,
                                      kTitleMinSize, 2);
    QFont font = currentTheme().font(fitted.pixelSize, QFont::Bold);
    painter.setFont(font);
    painter.setPen(textColor());
    const QFontMetrics fm(font);
    const int textHeight = int(fitted.lines.size()) * fm.height();
    painter.save();
    painter.setClipRect(room, Qt::IntersectClip);
    // Centred in its row, as far as the room allows.
    int top = box.top() + qMax(0, (box.height() - textHeight) / 2);
    // A single 20 high line starts 3 below the box top. Two 18 high lines fill the row and start
    // at its top. The + 1 is needed because QRect::bottom() is the last row inside.
    top = qMin(top, room.bottom() + 1 - textHeight);
    top = qMax(top, room.top());
    for (const QString &line : fitted.lines) {
        painter.drawText(QRect(box.left(), top, box.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += fm.height();
    }
    painter.restore();
}

void MenuCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_longPressed = false;
    m_longPressTimer.start();
    update();
}

void MenuCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only if the left press began on this card.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    m_longPressTimer.stop();
    update();
    // A long press is its own action; the release must not also count as a tap.
    if (!m_longPressed && rect().contains(event->position().toPoint()) && m_actions.onTap)
        m_actions.onTap();
    m_longPressed = false;
}
