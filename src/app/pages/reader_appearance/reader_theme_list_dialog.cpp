/*
 * Shows the custom reader themes as two sideways card lists, light and dark, stacked in one
 * clipped area and slid past each other by a single progress value. Themes come from the settings
 * provider into two local lists, from which the cards are built; a change to a local list is
 * followed by a rebuild of that row, while provider signals refresh just the header and the in-use
 * marks. Editing, creating and deleting are coroutines that wait for another dialog, save first,
 * and then bring the local list into line. Each checks after waiting that this dialog still
 * exists.
 */
#include "pages/reader_appearance/reader_theme_list_dialog.h"

#include "db/reader_theme_db.h"
#include "html/html_utils.h"
#include "notices/toast.h"
#include "pages/reader_appearance/edit_reader_theme_dialog.h"
#include "pages/reader_appearance/placed_route.h"
#include "pages/reader_appearance/theme_image_files.h"
#include "prefs/service_hosts.h"
#include "prefs/theme_mode_provider.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/platform_adaptations.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/dialogs.h"
#include "ui/overlays/popup_menu.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"
#include "util/user_error_text.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

// The header, the column spacing of 12 and the list height of 220 add up to 280, exactly
// kBandHeight, so a change to one of them has to be matched in the others.
constexpr int kHeaderHeight = 48;
constexpr int kListPadding = 80;
constexpr int kCardSpacing = 28;
constexpr int kCardRadius = 20;
constexpr int kSwapMs = 300;
// The list that waits out of view lies 1.1 list heights below.
constexpr qreal kSwapDistance = 1.1 * ReaderThemeListDialog::kListHeight;
// Serves both tones with the roles swapped: the header's fill for the dark list and its ink for
// the light one.
constexpr QRgb kHeaderDark = 0xFF303030;

// The values travel into the popup entries as ints and come back in a QVariant, where openCardMenu
// compares them again.
enum MenuChoice { kEdit = 2, kDelete = 3 };

CustomizeReaderThemeSettingProvider *themeStore()
{
    return CustomizeReaderThemeSettingProvider::instance();
}

// The card after a list's themes that makes a new one.
class AddThemeCard : public QWidget
{
public:
    // Takes no parent; rebuildList puts the card into its row right after making it. The click
    // connection has the card as its context, so the callback goes with it.
    explicit AddThemeCard(std::function<void()> onAdd)
    {
        setFixedWidth(ReaderThemeCard::kWidth);
        auto *column = new QVBoxLayout(this);
        auto *button = new TextButton(QStringLiteral("新建主题"), nullptr, TextButton::Kind::Outlined);
        followTheme(button, [button](const AppTheme &now) {
            button->setLabelColor(now.scheme.primary);
            button->setOutlineColor(now.scheme.primary);
        });
        connect(button, &QAbstractButton::clicked, this, std::move(onAdd));
        column->addWidget(button, 0, Qt::AlignCenter);
    }

protected:
    // Paints the same rounded plate as a theme card, in the app's surface colour because there is
    // no theme yet to take one from.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(currentTheme().scheme.surface);
        painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    }
};

} // namespace

// Keeps its own copy of the theme, so a later edit does not show on an existing card; the row has
// to be rebuilt for that.
ReaderThemeCard::ReaderThemeCard(const ReaderTheme &theme, bool inUse, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_inUse(inUse)
{
    setFixedWidth(kWidth);
    // The name is painted and not held by a label, so assistive tools would find no text here
    // without this.
    setAccessibleName(theme.name);
    setCursor(Qt::PointingHandCursor);
    m_menu = new IconButton(Icons::kMoreVert, QStringLiteral("更多操作"), this);
    // The button lies on the theme's own colours, so it takes the theme's ink rather than the
    // app's.
    m_menu->setColor(QColor::fromRgba(theme.fontColor));
    connect(m_menu, &QAbstractButton::clicked, this, &ReaderThemeCard::menuRequested);
}

void ReaderThemeCard::setInUse(bool inUse)
{
    if (m_inUse == inUse)
        return;
    m_inUse = inUse;
    update();
}

// Keeps the menu button 4 pixels off the lower right corner: on a card of 170 by 220 a 40 by 40
// button would go to x 126, y 176.
void ReaderThemeCard::resizeEvent(QResizeEvent *)
{
    const QSize button = m_menu->sizeHint();
    m_menu->setGeometry(width() - button.width() - 4, height() - button.height() - 4, button.width(), button.height());
}

// Reacts to the release and not the press, so dragging off the card before letting go calls the
// tap off.
void ReaderThemeCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void ReaderThemeCard::paintEvent(QPaintEvent *)
{
    const AppTheme &look = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    // The clip must come before the fill and the circle, both of which reach beyond the rounded
    // corners.
    painter.setClipPath(shape);
    // The background is made opaque whatever alpha the theme holds, while the block and font
    // colours below keep theirs.
    painter.fillRect(rect(), QColor::fromRgb(m_theme.bgColor | 0xFF000000u));
    // The circle's left edge lies 40 left of the card, its bottom 125 below it.
    const qreal diameter = 250;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(m_theme.blockColor));
    // This puts the centre in the middle of the card's bottom edge: -40 + 125 = 85, half of the
    // width 170, and y equal to the height. What shows is the upper half, cut at both sides. The
    // 40 depends on kWidth and must change with it.
    painter.drawEllipse(QRectF(-40, height() + 125 - diameter, diameter, diameter));

    const QColor ink = QColor::fromRgba(m_theme.fontColor);
    // The pen was switched off for the circle, and drawText draws nothing without one.
    painter.setPen(ink);
    painter.setFont(look.font(20, QFont::Bold));
    const QRectF nameRect(18, 18, width() - 36, 28);
    painter.drawText(nameRect, Qt::AlignRight | Qt::AlignTop,
                     QFontMetrics(painter.font()).elidedText(m_theme.name, Qt::ElideRight, int(nameRect.width())));
    if (m_inUse) {
        painter.setFont(look.font(12));
        painter.drawText(QRectF(18, nameRect.bottom() + 2, width() - 36, 18), Qt::AlignRight | Qt::AlignTop, QStringLiteral("正在使用"));
    }
    // The lower left corner is stacked upwards from here. At a height of 220, bottom starts at
    // 210, the icon takes 188 to 210, and the page-turning text then ends at 186.
    qreal bottom = height() - 10;
    painter.setFont(IconFont::font(20));
    const QRectF iconRect(16, bottom - 22, 22, 22);
    painter.drawText(iconRect, Qt::AlignCenter, IconFont::glyph(m_theme.isDarkTheme ? Icons::kDarkMode : Icons::kLightMode));
    bottom = iconRect.top() - 2;
    if (m_theme.scrollMethod == 1) {
        painter.setFont(look.font(12));
        painter.drawText(QRectF(16, bottom - 18, width() - 32, 18), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("左右分页"));
    }
}

Task<> ReaderThemeListDialog::open(QWidget *context)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav)
        co_return;
    auto *dialog = new ReaderThemeListDialog;
    const PlacedRoute::Look look{.barrier = withAlpha(currentTheme().scheme.primary, 50), .dismissible = true};
    // The band spans the full width and is centred vertically: in an area 800 high it starts at y
    // 260.
    auto *route = new PlacedRoute(
        dialog, [](QSize area) { return QRect(0, (area.height() - kBandHeight) / 2, area.width(), kBandHeight); }, look);
    co_await nav->push(route);
}

ReaderThemeListDialog::ReaderThemeListDialog(QWidget *parent) : QWidget(parent)
{
    // Taken from the app's mode already here, so that the header names the right tone before any
    // list has moved.
    m_isDarkThemeList = ThemeModeProvider::instance()->isDarkMode();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The header keeps off the window's edges; the lists run from edge to edge.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    header->setSpacing(4);
    m_headerCard = new QWidget;
    m_headerCard->setObjectName(QStringLiteral("themeListHeader"));
    m_headerCard->setFixedHeight(kHeaderHeight);
    auto *cardRow = new QHBoxLayout(m_headerCard);
    cardRow->setContentsMargins(14, 0, 8, 0);
    m_headerIcon = new QLabel;
    m_headerIcon->setFont(IconFont::font(22));
    m_title = new QLabel;
    m_title->setFont(currentTheme().font(16, QFont::DemiBold));
    m_switch = new SwitchButton;
    // The tone is read when the switch is toggled, so this one switch serves whichever list the
    // header names at that moment.
    connect(m_switch, &SwitchButton::userToggled, this, [this](bool on) {
        if (m_isDarkThemeList)
            themeStore()->setEnableDark(on);
        else
            themeStore()->setEnable(on);
    });
    cardRow->addWidget(m_headerIcon);
    cardRow->addWidget(m_title, 1);
    cardRow->addWidget(m_switch);
    header->addWidget(m_headerCard, 1);
    auto *help = new IconButton(Icons::kHelp, QStringLiteral("查看使用帮助"));
    connect(help, &QAbstractButton::clicked, this, &ReaderThemeListDialog::openHelp);
    auto *swap = new IconButton(Icons::kSwapVert, QStringLiteral("切换亮色/暗色主题列表"));
    connect(swap, &QAbstractButton::clicked, this, &ReaderThemeListDialog::swapList);
    header->addWidget(help);
    header->addWidget(swap);
    column->addLayout(header);

    // Has no layout on purpose: placeLists positions the two areas by hand, and as their parent
    // this widget clips the one that slides out.
    m_listArea = new QWidget;
    m_listArea->setFixedHeight(kListHeight);
    m_lightArea = makeListArea();
    m_darkArea = makeListArea();
    column->addWidget(m_listArea);
    column->addStretch();

    m_swapAnimation = new QVariantAnimation(this);
    QEasingCurve easeInToLinear(QEasingCurve::BezierSpline);
    // A spline easing has to end at (1, 1). The low control points make the slide start slowly and
    // gain speed.
    easeInToLinear.addCubicBezierSegment(QPointF(0.67, 0.03), QPointF(0.65, 0.09), QPointF(1, 1));
    m_swapAnimation->setEasingCurve(easeInToLinear);
    connect(m_swapAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_swap = value.toReal();
        placeLists();
    });
    // Themes are not reloaded here, so whoever adds, edits or removes one must also update m_light
    // or m_dark and rebuild that row.
    connect(themeStore(), &ChangeNotifier::changed, this, [this] {
        refreshHeader();
        refreshMarks();
    });

    // Both theme lists are still empty at this point, so each row begins with nothing but its add
    // card until the themes are loaded after the first frame.
    refreshHeader();
    rebuildList(false);
    rebuildList(true);
    runAfterFirstFrame(this, [this] {
        loadThemeList();
        // The light list rests in front; the dark one slides in when the app is dark.
        if (m_isDarkThemeList) {
            // swapList flips the flag, so it is set back first; the call then turns it to dark
            // again and slides from 0 to 1.
            m_isDarkThemeList = false;
            swapList();
        }
    });
}

QScrollArea *ReaderThemeListDialog::makeListArea()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kListPadding, 0, kListPadding, 0);
    layout->setSpacing(kCardSpacing);
    QScrollArea *area = fixWindowsHorizontalScrollView(row, m_listArea);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    // Wheel events over the list are handled at the viewport, so the filter has to sit there and
    // not on the scroll area.
    area->viewport()->installEventFilter(this);
    return area;
}

// The event type is tested first, so the area pointers are not touched by events that arrive while
// the constructor is still creating the areas.
bool ReaderThemeListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse wheel turns the sideways list, which has nothing to scroll up or down.
    if (event->type() == QEvent::Wheel && (watched == m_lightArea->viewport() || watched == m_darkArea->viewport())) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollArea *area = watched == m_lightArea->viewport() ? m_lightArea : m_darkArea;
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        // The sign is turned round: a notch towards the user gives -120 and moves the list 120 to
        // the right. The scroll bar holds the value within its range at both ends.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - delta);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Qt lets the layout handle a resize before the widget does, so m_listArea already has its new
// width when placeLists reads it.
void ReaderThemeListDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLists();
}

// Derives both positions from m_swap, keeping the lists 242 apart, which leaves a gap of 22
// between them. At 0.5 the shift is 121, with the light list at -121 and the dark one at 121; at 1
// they stand at -242 and 0.
void ReaderThemeListDialog::placeLists()
{
    const int w = m_listArea->width();
    const int shift = qRound(m_swap * kSwapDistance);
    m_lightArea->setGeometry(0, -shift, w, kListHeight);
    m_darkArea->setGeometry(0, qRound(kSwapDistance) - shift, w, kListHeight);
    // The list out of view takes no clicks, focus or finding by its texts.
    m_lightArea->setVisible(m_swap < 1);
    m_darkArea->setVisible(m_swap > 0);
}

// Can be called again, since it clears both lists before splitting the store's themes by tone.
// Order within a tone stays that of the store, and loaded() goes out after both rows are rebuilt.
void ReaderThemeListDialog::loadThemeList()
{
    m_light.clear();
    m_dark.clear();
    for (const ReaderTheme &theme : themeStore()->getList())
        (theme.isDarkTheme ? m_dark : m_light).append(theme);
    rebuildList(false);
    rebuildList(true);
    m_loaded = true;
    Q_EMIT loaded();
}

// Returns the cards in the order they were added to the row, which is the order of themes(dark).
QList<ReaderThemeCard *> ReaderThemeListDialog::cards(bool dark) const
{
    return (dark ? m_darkArea : m_lightArea)->widget()->findChildren<ReaderThemeCard *>(Qt::FindDirectChildrenOnly);
}

QWidget *ReaderThemeListDialog::addCard(bool dark) const
{
    // No meta-object of its own, so not findChildren: that would take any widget for it.
    for (QObject *child : (dark ? m_darkArea : m_lightArea)->widget()->children())
        if (auto *card = dynamic_cast<AddThemeCard *>(child))
            return card;
    return nullptr;
}

// A mark needs three things: custom themes enabled for the theme's tone, a theme chosen for that
// tone, and the same uuid. Switching a tone off therefore clears its mark without losing the
// choice, and light and dark can have one marked card each.
bool ReaderThemeListDialog::isInUse(const ReaderTheme &theme) const
{
    CustomizeReaderThemeSettingProvider *store = themeStore();
    const std::optional<ReaderTheme> &inUse = theme.isDarkTheme ? store->darkTheme() : store->lightTheme();
    const bool enabled = theme.isDarkTheme ? store->enableDark() : store->enable();
    return enabled && inUse && inUse->uuid == theme.uuid;
}

// Empties the row and builds it anew from the local list. The loop also removes the trailing
// stretch, an item without a widget, which is added again at the end.
void ReaderThemeListDialog::rebuildList(bool dark)
{
    QWidget *row = (dark ? m_darkArea : m_lightArea)->widget();
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    while (QLayoutItem *old = layout->takeAt(0)) {
        // Out of the row at once, so that nothing finds it before it is gone.
        if (QWidget *w = old->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Waits for the event loop, so a card still on the call stack during a rebuild is not
            // destroyed under it.
            w->deleteLater();
        }
        delete old;
    }
    const QList<ReaderTheme> &list = themes(dark);
    for (int i = 0; i < list.size(); ++i) {
        auto *card = new ReaderThemeCard(list.at(i), isInUse(list.at(i)));
        card->setParent(row);
        connect(card, &ReaderThemeCard::tapped, this, [this, card] { select(card->theme()); });
        // The index is captured by value and holds for this build of the row; that is why a change
        // to the list has to be followed by a rebuild.
        connect(card, &ReaderThemeCard::menuRequested, this, [this, dark, i, card] {
            detachTask(openCardMenu(dark, i, card->menuButton()), QStringLiteral("theme card menu"));
        });
        layout->addWidget(card);
    }
    // With 30 themes the add card is left out, which is what enforces the limit; the rebuild after
    // a deletion brings it back.
    if (list.size() < kMaxThemes) {
        auto *add = new AddThemeCard([this, dark] { detachTask(createTheme(dark), QStringLiteral("create reader theme")); });
        add->setParent(row);
        layout->addWidget(add);
    }
    layout->addStretch();
}

void ReaderThemeListDialog::refreshHeader()
{
    const bool dark = m_isDarkThemeList;
    const QColor ink = dark ? QColor(Qt::white) : QColor::fromRgba(kHeaderDark);
    const QColor fill = dark ? QColor::fromRgba(kHeaderDark) : QColor(Qt::white);
    // The selector by object name keeps the background and radius from spreading to the icon,
    // title and switch inside the card.
    m_headerCard->setStyleSheet(QStringLiteral("#themeListHeader { background: %1; border-radius: 8px; }").arg(cssColor(fill)));
    m_headerIcon->setText(IconFont::glyph(dark ? Icons::kDarkMode : Icons::kLightMode));
    setTextColor(m_headerIcon, ink);
    m_title->setText(dark ? QStringLiteral("暗色主题") : QStringLiteral("亮色主题"));
    setTextColor(m_title, ink);
    m_switch->setChecked(dark ? themeStore()->enableDark() : themeStore()->enable());
}

void ReaderThemeListDialog::refreshMarks()
{
    for (bool dark : {false, true})
        for (ReaderThemeCard *card : cards(dark))
            card->setInUse(isInUse(card->theme()));
}

void ReaderThemeListDialog::swapList()
{
    // Towards the list the header is about to name, even when pressed again mid-slide.
    const bool forward = !m_isDarkThemeList;
    m_isDarkThemeList = !m_isDarkThemeList;
    refreshHeader();
    const int duration = animationDuration(kSwapMs);
    if (duration == 0) {
        // With no animation time the end position is set directly, as no valueChanged would be
        // relied on to place the lists.
        m_swap = forward ? 1 : 0;
        placeLists();
        return;
    }
    m_swapAnimation->stop();
    m_swapAnimation->setDuration(duration);
    // Starts from the present progress and not from an end, so a press in mid-slide turns round
    // without a jump: pressed at 0.4 on the way to dark, the lists go from 0.4 back to 0.
    m_swapAnimation->setStartValue(m_swap);
    m_swapAnimation->setEndValue(forward ? 1.0 : 0.0);
    m_swapAnimation->start();
}

// The tone comes from the list in front, not from the theme. With custom themes disabled for it,
// nothing is stored and a toast says why; after storing, a toast appears just when the app's
// present tone differs, since the choice then has no visible effect yet.
void ReaderThemeListDialog::select(const ReaderTheme &theme)
{
    CustomizeReaderThemeSettingProvider *store = themeStore();
    if (m_isDarkThemeList ? !store->enableDark() : !store->enable()) {
        showToastInfo(QStringLiteral("您还未启用自定义主题"));
        return;
    }
    store->setTheme(theme);
    const bool appDark = ThemeModeProvider::instance()->isDarkMode();
    if (m_isDarkThemeList && !appDark)
        showToastSucceed(QStringLiteral("主题已设置，在应用切换至【深色调】时才会启用该主题"));
    else if (!m_isDarkThemeList && appDark)
        showToastSucceed(QStringLiteral("主题已设置，在应用切换至【浅色调】时才会启用该主题"));
}

// Hiding must be paired with showing again: editTheme and createTheme do so on cancel, failure and
// success alike, unless the dialog itself is gone.
void ReaderThemeListDialog::setHiddenForEdit(bool hidden)
{
    // The whole dialog, barrier included, steps aside so the reader shows the theme under edit;
    // it keeps its lists and its front list.
    QWidget *shown = Route::of(this) ? static_cast<QWidget *>(Route::of(this)) : this;
    shown->setVisible(!hidden);
}

Task<> ReaderThemeListDialog::openCardMenu(bool dark, int index, QWidget *anchor)
{
    // The dialog can be destroyed while the menu is open, so the guarded pointer is checked before
    // members are used again. The index is checked too, as the list may have become shorter.
    QPointer<ReaderThemeListDialog> self(this);
    const QList<PopupMenuEntry> entries{{QStringLiteral("修改主题"), int(kEdit), false}, {QStringLiteral("删除主题"), int(kDelete), false, true}};
    const QVariant choice = co_await showPopupMenu(anchor, entries);
    if (!self || !choice.isValid() || index >= themes(dark).size())
        co_return;
    if (choice.toInt() == kEdit)
        co_await editTheme(dark, index);
    else if (choice.toInt() == kDelete)
        co_await deleteTheme(themes(dark).at(index));
}

// Compares field by field and leaves equal ones unset: if just bgColor differs, the result holds
// bgColor and the upload status. The uuid and the tone are not compared, so an edit cannot carry a
// change of either.
ReaderThemeDB::ThemeChanges ReaderThemeListDialog::changesOf(const ReaderTheme &stored, const ReaderTheme &edited)
{
    ReaderThemeDB::ThemeChanges changes;
    changes.localImageUploadStatus = edited.localImageUploadStatus;
    const auto ifChanged = [](auto &field, const auto &before, const auto &after) {
        if (before != after)
            field = after;
    };
    ifChanged(changes.name, stored.name, edited.name);
    ifChanged(changes.bgImageLocal, stored.bgImageLocal, edited.bgImageLocal);
    ifChanged(changes.bgColor, stored.bgColor, edited.bgColor);
    ifChanged(changes.blockColor, stored.blockColor, edited.blockColor);
    ifChanged(changes.fontColor, stored.fontColor, edited.fontColor);
    ifChanged(changes.linkColor, stored.linkColor, edited.linkColor);
    ifChanged(changes.paddingLeft, stored.paddingLeft, edited.paddingLeft);
    ifChanged(changes.paddingRight, stored.paddingRight, edited.paddingRight);
    ifChanged(changes.paddingTop, stored.paddingTop, edited.paddingTop);
    ifChanged(changes.paddingBottom, stored.paddingBottom, edited.paddingBottom);
    ifChanged(changes.scrollMethod, stored.scrollMethod, edited.scrollMethod);
    return changes;
}

Task<> ReaderThemeListDialog::editTheme(bool dark, int index)
{
    QPointer<ReaderThemeListDialog> self(this);
    // A copy, because the list may be changed or rebuilt while the editor is open, and the later
    // comparisons need the values from before the edit.
    const ReaderTheme stored = themes(dark).at(index);
    setHiddenForEdit(true);
    std::optional<ReaderTheme> edited = co_await EditReaderThemeDialog::show(this, stored.copyWith());
    if (!self)
        co_return;
    if (!edited) {
        setHiddenForEdit(false);
        co_return;
    }
    // Decided before saving, because the status set here must be in the edited theme when
    // changesOf copies it.
    const bool imageChanged = edited->bgImageLocal != stored.bgImageLocal;
    if (imageChanged)
        edited->localImageUploadStatus = 1;
    try {
        themeStore()->update(stored.uuid, changesOf(stored, *edited));
    } catch (const std::exception &error) {
        // The stored theme keeps its picture; the one picked for the lost edit goes.
        if (imageChanged && !edited->bgImageLocal.isEmpty())
            ThemeImageEdit::removeFile(edited->bgImageLocal);
        showToastError(QStringLiteral("保存主题失败：") + failureText(error));
        setHiddenForEdit(false);
        co_return;
    }
    // Runs after the save has succeeded, as does the removal of the old picture below; done
    // earlier, a failed save would leave the stored theme without its picture.
    themeStore()->updateThemeIfUsing(*edited);
    // Deleted where it is shown from: the stored path may name another computer's folder.
    if (imageChanged && !stored.bgImageLocal.isEmpty())
        ThemeImageEdit::removeFile(stored.bgImageLocal);
    setHiddenForEdit(false);
    // Position and uuid must both still match before the entry is replaced, since the list may
    // have changed during the wait.
    QList<ReaderTheme> &list = dark ? m_dark : m_light;
    if (index < list.size() && list.at(index).uuid == stored.uuid)
        list[index] = *edited;
    rebuildList(dark);
}

// Takes the theme by value, so the coroutine keeps it while the list it came from changes.
Task<> ReaderThemeListDialog::deleteTheme(ReaderTheme theme)
{
    QPointer<ReaderThemeListDialog> self(this);
    ConfirmDialogOptions options;
    options.content = QStringLiteral("您确定要删除自定义主题【") + theme.name + QStringLiteral("】吗？");
    const QString title = QStringLiteral("确认删除主题");
    const bool confirmed = co_await showConfirmDialog(this, title, options);
    if (!self || !confirmed)
        co_return;
    try {
        ReaderThemeDB::remove(theme.uuid);
    } catch (const std::exception &error) {
        showToastError(QStringLiteral("删除主题失败：") + failureText(error));
        co_return;
    }
    // The database entry is already gone here, so the store has to drop the theme as well if it is
    // a chosen one. A failed removal returns earlier and leaves store and list as they were.
    themeStore()->removeThemeIfMatchUUID(theme.uuid);
    QList<ReaderTheme> &list = theme.isDarkTheme ? m_dark : m_light;
    list.removeIf([&theme](const ReaderTheme &t) { return t.uuid == theme.uuid; });
    rebuildList(theme.isDarkTheme);
    showToastSucceed(QStringLiteral("已删除自定义主题"));
}

// The tone is that of the add card pressed, passed in and not read from the header, so a swap
// during the wait cannot send the new theme to the other list.
Task<> ReaderThemeListDialog::createTheme(bool dark)
{
    QPointer<ReaderThemeListDialog> self(this);
    setHiddenForEdit(true);
    std::optional<ReaderTheme> made = co_await EditReaderThemeDialog::show(this, ReaderTheme::defaultsFor(dark));
    if (!self)
        co_return;
    setHiddenForEdit(false);
    if (!made)
        co_return;
    try {
        themeStore()->create(*made);
    } catch (const std::exception &error) {
        // No theme was saved that could refer to the picture, so its file would be left behind
        // without this.
        if (!made->bgImageLocal.isEmpty())
            ThemeImageEdit::removeFile(made->bgImageLocal);
        showToastError(QStringLiteral("保存主题失败：") + failureText(error));
        co_return;
    }
    showToastSucceed(QStringLiteral("点击主题卡片以启用主题"));
    (dark ? m_dark : m_light).append(*made);
    rebuildList(dark);
}

QString ReaderThemeListDialog::helpAddress()
{
    QString root = ServiceHosts::url(ServiceHosts::Host::WebSite).toString();
    // Strips every trailing slash, so a root ending in two of them still gives a single slash
    // before the fragment appended below.
    while (root.endsWith(u'/'))
        root.chop(1);
    // The id is 颜色主题, URL-encoded.
    return root + QStringLiteral("/#/reader_customization?id=%e9%a2%9c%e8%89%b2%e4%b8%bb%e9%a2%98");
}

void ReaderThemeListDialog::openHelp()
{
    launchURL(helpAddress(), LaunchMode::ExternalApplication);
}
