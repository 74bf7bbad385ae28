/*
 * Shows the built-in lists, categories and tags under a filter bar and keeps them current by
 * rebuilding. Changes of the filter text, the providers, the selection, the view style or the
 * theme lead to rebuildEntries, which builds a whole new entries widget and swaps it for the old
 * one. Rows, cards and chips therefore hold what was true when they were built, save the counts on
 * built-in cards. The free functions make the single entries and wire their taps and long presses
 * to ListMenuActions; the class owns the filter bar, the scroll area and the swap.
 */
#include "main/category_list_menu.h"

#include "main/article_list_view_switch_button.h"
#include "main/list_icon_glyph.h"
#include "main/list_menu_row.h"
#include "main/list_menu_rules.h"
#include "main/list_menu_section.h"
#include "main/list_menu_selection.h"
#include "main/tag_chip.h"
#include "main/tip_card.h"
#include "pages/cards/article_list_item_card.h"
#include "pages/cards/favourite_item_card.h"
#include "prefs/list_settings.h"
#include "prefs/settings_provider.h"
#include "store/lists/list_metadata.h"
#include "store/lists/list_metadata_manager.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

const QString CategoryListMenu::kCardTipID = QStringLiteral("NewArticleListView.Card");
const QString CategoryListMenu::kDefaultListTipID = QStringLiteral("SetDefaultListGuideTip");

namespace {

constexpr int kCardSpacing = 12;
constexpr int kChipSpacing = 10;
constexpr int kChipPadding = 12;

const QString kCategoryLabel = QStringLiteral("分类");
const QString kTagLabel = QStringLiteral("标签");
const QString kMoreListsTitle = QStringLiteral("更多列表");

// Read once while an entry is built. The highlight moves because a change of the selection
// rebuilds the entries, not because an entry watches it.
bool isSelected(const QString &kind, const QString &id)
{
    const StoreListID &selected = ListMenuSelection::instance()->current();
    return selected.kind == kind && selected.id == id;
}

// The mark-note entry is the one built-in entry that is no article list.
bool isMarkNotes(const ListMetadata *meta)
{
    // Compared by address, so this holds only for the very object that defaultMarkNoteListMeta
    // returns.
    return meta == defaultMarkNoteListMeta();
}

// The unchecked cast is valid only because the mark notes are sorted out first: the other entries
// come from primaryLists and otherLists, where they are ArticleListMeta objects. A new kind of
// built-in entry needs its own branch before the cast.
void tapBuiltIn(const ListMetadata *meta)
{
    if (isMarkNotes(meta))
        ListMenuActions::showMarkNotes(meta);
    else
        ListMenuActions::showBuiltInList(static_cast<const ArticleListMeta *>(meta));
}

// Captures copies of both strings, so the callback does not depend on the category or tag it was
// made from.
std::function<void()> defaultSetter(const QString &storeListID, const QString &name)
{
    return [storeListID, name] { ListMenuActions::setAsDefault(storeListID, name); };
}

// None for the lists that can never be shown at start.
std::function<void()> builtInLongPress(const ListMetadata *meta)
{
    // The empty function carries meaning: builtInRow tests it and then leaves the long press off,
    // while builtInCard passes it on as it is.
    if (!meta->canBeDefault())
        return {};
    return defaultSetter(StoreListID::preset(meta->id()), meta->name());
}

QList<const ListMetadata *> primaryLists()
{
    return {ArticleListMeta::Default(), defaultMarkNoteListMeta(), ArticleListMeta::Recycled()};
}

QList<const ListMetadata *> otherLists()
{
    // A list of derived pointers does not convert to a list of base pointers, hence the copy one
    // by one.
    QList<const ListMetadata *> lists;
    for (const ArticleListMeta *meta : ListMetadataManager::otherArticleList())
        lists.append(meta);
    return lists;
}

QWidget *divider()
{
    // The colour is written into the style sheet here and does not follow the theme by itself; the
    // rebuild on a theme change makes new dividers.
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(currentTheme().divider)));
    return line;
}

QVBoxLayout *columnLayout(QWidget *widget, QMargins margins = {})
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// Takes the finished section title, the one built with the count, and not the bare label.
QWidget *emptySectionRow(const QString &title)
{
    auto *label = new QLabel(ListMenuRules::emptySectionText(title));
    label->setObjectName(QStringLiteral("listMenuEmptyRow"));
    label->setEnabled(false);
    label->setFont(currentTheme().font(16));
    label->setContentsMargins(56, 10, 16, 10);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().disabled)));
    return label;
}

ListMenuRow *builtInRow(const ListMetadata *meta)
{
    auto *row = new ListMenuRow({.glyph = listIconGlyph(meta->icon())}, meta->name(), QString(),
                                isSelected(StoreListID::kPreset, meta->id()));
    // The metadata is captured as a bare pointer, so it must live at least as long as the row.
    QObject::connect(row, &MenuTapTarget::tapped, row, [meta] { tapBuiltIn(meta); });
    if (const std::function<void()> longPress = builtInLongPress(meta)) {
        row->enableLongPress();
        QObject::connect(row, &MenuTapTarget::held, row, longPress);
    }
    return row;
}

ArticleListItemCard *builtInCard(const ListMetadata *meta)
{
    // The card is the context object of the count connection below, so deleting the card in a
    // rebuild also ends the connection. Without that, the metadata would go on calling into a
    // deleted card.
    auto *card = new ArticleListItemCard(meta->name(), meta->totals(), listIconGlyph(meta->icon()),
                                         isSelected(StoreListID::kPreset, meta->id()),
                                         {.onTap = [meta] { tapBuiltIn(meta); }, .onLongPress = builtInLongPress(meta)});
    // The counts move on their own; the card follows without a rebuild.
    QObject::connect(meta, &ListMetadata::changed, card, [card, meta] { card->setCount(meta->totals()); });
    return card;
}

// Always two cards a row: the column is often narrower than two cards of 150.
QWidget *cardGrid(const QList<QWidget *> &cards)
{
    auto *grid = new QWidget();
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(kCardSpacing, kCardSpacing, kCardSpacing, kCardSpacing);
    layout->setSpacing(kCardSpacing);
    // Fills row by row: of five cards, index 3 lands in row 1, column 1, and index 4 in row 2,
    // column 0.
    for (qsizetype i = 0; i < cards.size(); ++i)
        layout->addWidget(cards.at(i), int(i / 2), int(i % 2));
    // Equal stretches split the width evenly, so the last card of an odd number keeps to its half.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

QWidget *builtInRows(const QList<const ListMetadata *> &lists)
{
    auto *box = new QWidget();
    QVBoxLayout *layout = columnLayout(box);
    for (const ListMetadata *meta : lists)
        layout->addWidget(builtInRow(meta));
    return box;
}

QWidget *builtInCards(const QList<const ListMetadata *> &lists)
{
    QList<QWidget *> cards;
    for (const ListMetadata *meta : lists)
        cards.append(builtInCard(meta));
    return cardGrid(cards);
}

ListMenuRow *categoryRow(const Category &category)
{
    // The colour is read as ARGB with its alpha kept: 0xFFFF0000 gives an opaque red dot, and a
    // top byte of zero would give an invisible one.
    auto *row = new ListMenuRow({.dotColor = QColor::fromRgba(quint32(category.color))}, category.name, QString::number(category.count),
                                isSelected(StoreListID::kCategory, category.uuid));
    row->setObjectName(category.uuid);
    row->enableLongPress();
    // The category is captured by value, so the tap still has its data if the provider's list
    // changes while the row exists.
    QObject::connect(row, &MenuTapTarget::tapped, row, [category] { ListMenuActions::showCategory(category); });
    QObject::connect(row, &MenuTapTarget::held, row, defaultSetter(StoreListID::category(category.uuid), category.name));
    return row;
}

FavouriteItemCard *categoryCard(const Category &category)
{
    auto *card = new FavouriteItemCard(category, isSelected(StoreListID::kCategory, category.uuid),
                                       {.onTap = [category] { ListMenuActions::showCategory(category); },
                                        .onLongPress = defaultSetter(StoreListID::category(category.uuid), category.name)});
    card->setObjectName(category.uuid);
    return card;
}

// Both list styles use this chip; tags have no separate card form.
TagChip *tagChip(const Tag &tag)
{
    auto *chip = new TagChip(tag.name, isSelected(StoreListID::kTag, tag.uuid));
    QObject::connect(chip, &MenuTapTarget::tapped, chip, [tag] { ListMenuActions::showTag(tag); });
    QObject::connect(chip, &MenuTapTarget::held, chip, defaultSetter(StoreListID::tag(tag.uuid), tag.name));
    return chip;
}

} // namespace

// The order matters. The selection is started before an entry asks for it, and m_builtStyle is
// read before the first rebuild picks a style from it. The filter bar must exist before the
// connections and the first rebuild, since both use m_filter.
CategoryListMenu::CategoryListMenu(QWidget *header, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryListMenu"));
    ListMenuSelection::instance()->ensureStarted();
    m_builtStyle = ListSettings::articleListViewStyle.get();

    QVBoxLayout *layout = columnLayout(this);
    if (header)
        layout->addWidget(header);
    layout->addWidget(buildFilterBar());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("categoryListScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport; with the horizontal bar off, wider content
    // could not be reached.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("categoryListContent"));
    m_contentLayout = columnLayout(content);
    // The two tip cards take the indexes 0 and 1 of this layout, and rebuildEntries inserts the
    // entries at index 2. Adding or removing an item before the stretch means changing that index
    // too.
    m_contentLayout->addWidget(new TipCard(kCardTipID, QStringLiteral("试试卡片视图吧：点右上角的切换按钮，列表菜单就会换成卡片的样子。"), content));
    m_contentLayout->addWidget(new TipCard(kDefaultListTipID, QStringLiteral("长按列表菜单可以将其设置为 App 启动后默认显示的列表。"), content));
    // Takes up the spare height, so short entries stay at the top.
    m_contentLayout->addStretch();
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);
    // Any offset from the top counts as scrolled, even a single pixel.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { setScrolled(value != 0); });

    connect(m_filter, &QLineEdit::textChanged, this, &CategoryListMenu::rebuildEntries);
    connect(CategoryProvider::instance(), &ChangeNotifier::changed, this, &CategoryListMenu::rebuildEntries);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &CategoryListMenu::rebuildEntries);
    connect(ListMenuSelection::instance(), &ChangeNotifier::changed, this, &CategoryListMenu::rebuildEntries);
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &CategoryListMenu::followSettings);
    // Entries and filter bar carry colours written in at build time, so a new theme needs both to
    // be made again.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, [this] {
        styleFilterBar();
        rebuildEntries();
    });
    styleFilterBar();
    rebuildEntries();
}

// Runs once, from the constructor. It creates the field, the clear button, the shadow and the
// animation that styleFilterBar and setScrolled later use without null checks.
QWidget *CategoryListMenu::buildFilterBar()
{
    m_filterBar = new QFrame(this);
    m_filterBar->setObjectName(QStringLiteral("listMenuFilterBar"));
    auto *bar = new QHBoxLayout(m_filterBar);
    bar->setContentsMargins(12, 8, 4, 8);
    bar->setSpacing(4);

    m_filterBox = new QFrame(m_filterBar);
    m_filterBox->setObjectName(QStringLiteral("listMenuFilterBox"));
    auto *box = new QHBoxLayout(m_filterBox);
    box->setContentsMargins(10, 0, 0, 0);
    box->setSpacing(6);
    auto *icon = new QLabel(IconFont::glyph(Icons::kFilterList), m_filterBox);
    icon->setObjectName(QStringLiteral("listMenuFilterIcon"));
    icon->setFont(IconFont::font(20));
    m_filter = new QLineEdit(m_filterBox);
    m_filter->setObjectName(QStringLiteral("listMenuFilterField"));
    m_filter->setPlaceholderText(QStringLiteral("点此过滤分类 & 标签"));
    m_filter->setFrame(false);
    // Only a click focuses the field: the window's first focus would otherwise land in it.
    m_filter->setFocusPolicy(Qt::ClickFocus);
    // QLineEdit has no signal for gaining or losing focus, so eventFilter watches the field's
    // events to restyle the box.
    m_filter->installEventFilter(this);
    m_clear = new IconButton(Icons::kClose, QString(), m_filterBox);
    m_clear->setObjectName(QStringLiteral("listMenuFilterClear"));
    m_clear->setIconSize(18);
    m_clear->setFixedSize(36, 36);
    // Clicking the button leaves the focus where it is, so typing can go on in the field after
    // clearing.
    m_clear->setFocusPolicy(Qt::NoFocus);
    // Emptying the text sends textChanged, which rebuilds the entries unfiltered and hides this
    // button through styleFilterBar.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_filter->setText(QString()); });
    box->addWidget(icon);
    box->addWidget(m_filter, 1);
    box->addWidget(m_clear);
    m_filterBox->setMinimumHeight(40);

    bar->addWidget(m_filterBox, 1);
    auto *style = new ArticleListViewSwitchButton(m_filterBar);
    style->setFixedSize(40, 40);
    bar->addWidget(style, 0, Qt::AlignRight | Qt::AlignBottom);

    // Starts disabled, which means flat. The bar takes ownership of the effect once it is set.
    m_shadow = new QGraphicsDropShadowEffect(m_filterBar);
    m_shadow->setOffset(0, 1);
    m_shadow->setBlurRadius(0);
    m_shadow->setColor(QColor(0, 0, 0, 70));
    m_shadow->setEnabled(false);
    m_filterBar->setGraphicsEffect(m_shadow);
    m_raise = new QPropertyAnimation(m_shadow, "blurRadius", this);
    // A run that ends at blur 0 switches the effect off, as an enabled one would still draw its
    // shadow at an offset of one pixel. A run cut short by stop() does not send finished, so this
    // acts only on completed runs.
    connect(m_raise, &QPropertyAnimation::finished, this, [this] { m_shadow->setEnabled(m_shadow->blurRadius() > 0); });
    return m_filterBar;
}

bool CategoryListMenu::isFiltering() const
{
    return ListMenuRules::isFiltering(m_filter->text());
}

bool CategoryListMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has moved the focus before it sends these events, so hasFocus in styleFilterBar already
    // gives the new state. The event is only observed and still reaches the field.
    if (watched == m_filter && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        styleFilterBar();
    return QWidget::eventFilter(watched, event);
}

void CategoryListMenu::setScrolled(bool scrolled)
{
    // The scroll bar reports each new value, but only the step between top and not top matters.
    // Without this return, the animation would restart all through a scroll.
    if (m_scrolled == scrolled)
        return;
    // Set before styling, because styleFilterBar reads it to choose the bottom edge.
    m_scrolled = scrolled;
    styleFilterBar();
    // Stopping first keeps the blur where it is, and the new run starts from there. Scrolling back
    // to the top while the blur is at 3 animates from 3 to 0, with no jump to 6.
    m_raise->stop();
    const qreal target = scrolled ? kRaisedBlur : 0;
    const int duration = animationDuration(kRaiseMs);
    // The effect must be on before the blur moves, also on the way down to 0, or the change would
    // not be seen.
    m_shadow->setEnabled(true);
    // Without a duration the end state is set directly. The finished handler is not involved, so
    // the effect is switched on or off here.
    if (duration <= 0) {
        m_shadow->setBlurRadius(target);
        m_shadow->setEnabled(scrolled);
        return;
    }
    m_raise->setDuration(duration);
    m_raise->setStartValue(m_shadow->blurRadius());
    m_raise->setEndValue(target);
    m_raise->start();
}

qreal CategoryListMenu::filterBarElevation() const
{
    // A disabled effect counts as flat, whatever blur it still holds.
    return m_shadow->isEnabled() ? m_shadow->blurRadius() : 0;
}

// Filled while filtering or focused; raised over the entries while they are scrolled.
void CategoryListMenu::styleFilterBar()
{
    const AppTheme &theme = currentTheme();
    const bool filled = isFiltering() || m_filter->hasFocus();
    // The flat state keeps a transparent border of the same width, so the bar's height does not
    // change by a pixel when scrolling starts.
    const QString edge = m_scrolled ? QStringLiteral("border-bottom: 1px solid %1;").arg(cssColor(theme.divider))
                                    : QStringLiteral("border-bottom: 1px solid transparent;");
    // Fill and outline trade places: a filled box has a transparent border and an unfilled one a
    // visible border. The border stays 1px wide in both, so the field does not shift.
    m_filterBar->setStyleSheet(
        QStringLiteral("QFrame#listMenuFilterBar { background: %1; %2 }"
                       "QFrame#listMenuFilterBox { background: %3; border-radius: 8px; border: 1px solid %4; }"
                       "QLabel#listMenuFilterIcon { color: %5; background: transparent; border: none; }"
                       "QLineEdit#listMenuFilterField { background: transparent; border: none; color: %6; font-size: 14px; }")
            .arg(cssColor(theme.scheme.surface), edge,
                 cssColor(filled ? withAlpha(theme.scheme.onSurface, 14) : QColor(Qt::transparent)),
                 cssColor(filled ? QColor(Qt::transparent) : withAlpha(theme.scheme.onSurface, 40)),
                 cssColor(theme.scheme.onSurfaceVariant), cssColor(theme.scheme.onSurface)));
    m_clear->setVisible(isFiltering());
}

void CategoryListMenu::followSettings()
{
    const QString style = ListSettings::articleListViewStyle.get();
    // Runs on any settings change, while the entries depend on the view style here; other changes
    // leave them standing.
    if (style == m_builtStyle)
        return;
    m_builtStyle = style;
    rebuildEntries();
}

void CategoryListMenu::rebuildEntries()
{
    // The filter text may be what changed, so the fill and the clear button are brought up to date
    // along with the entries.
    styleFilterBar();
    const bool filtering = isFiltering();
    // Uses the remembered style and not the setting, so followSettings must update m_builtStyle
    // before it calls this.
    QWidget *entries = ListMenuRules::isCardStyle(m_builtStyle) ? buildCardStyle(filtering) : buildListStyle(filtering);
    entries->setObjectName(QStringLiteral("listMenuEntries"));
    // The old entries may be the sender of the tap that got here: they go once it returns.
    if (m_entries) {
        m_entries->hide();
        m_entries->setParent(nullptr);
        m_entries->deleteLater();
    }
    m_entries = entries;
    // The old entries left the layout when they lost their parent, so index 2 is again the place
    // between the tip cards and the stretch.
    m_contentLayout->insertWidget(2, entries);
    // Shown at once, not on the next turn of the event loop as a late child would be.
    entries->show();
}

QWidget *CategoryListMenu::buildListStyle(bool filtering)
{
    auto *entries = new QWidget();
    QVBoxLayout *layout = columnLayout(entries);
    // The filter applies to categories and tags only. While it is active, the built-in lists are
    // left out instead of standing there unfiltered.
    if (!filtering) {
        for (const ListMetadata *meta : primaryLists())
            layout->addWidget(builtInRow(meta));
        layout->addWidget(divider());
        layout->addWidget(new ListMenuSection(Icons::kMoreHoriz, kMoreListsTitle, ListSettings::panelBuiltInArticleExpanded,
                                              builtInRows(otherLists())));
        layout->addWidget(divider());
    }
    layout->addWidget(buildCategorySection(false));
    layout->addWidget(divider());
    layout->addWidget(buildTagSection());
    return entries;
}

QWidget *CategoryListMenu::buildCardStyle(bool filtering)
{
    auto *entries = new QWidget();
    QVBoxLayout *layout = columnLayout(entries);
    // Leaves out the built-in lists while filtering, as the list style does. Both styles pass the
    // same expansion settings to their sections.
    if (!filtering) {
        layout->addWidget(builtInCards(primaryLists()));
        layout->addWidget(divider());
        layout->addWidget(new ListMenuSection(Icons::kMoreHoriz, kMoreListsTitle, ListSettings::panelBuiltInArticleExpanded,
                                              builtInCards(otherLists())));
        layout->addWidget(divider());
    }
    layout->addWidget(buildCategorySection(true));
    layout->addWidget(divider());
    layout->addWidget(buildTagSection());
    return entries;
}

QWidget *CategoryListMenu::buildCategorySection(bool cards)
{
    // The title counts what is left after filtering: with ten categories of which three match, it
    // is built with 3.
    const QList<Category> shown = ListMenuRules::filtered(CategoryProvider::instance()->list(), ListMenuRules::needleOf(m_filter->text()));
    const QString title = ListMenuRules::sectionTitle(kCategoryLabel, shown.size());
    QWidget *body = nullptr;
    // Tested before the style, so an empty section shows the same text row in both styles and no
    // empty grid is made.
    if (shown.isEmpty()) {
        body = emptySectionRow(title);
    } else if (cards) {
        QList<QWidget *> tiles;
        for (const Category &category : shown)
            tiles.append(categoryCard(category));
        body = cardGrid(tiles);
    } else {
        body = new QWidget();
        QVBoxLayout *layout = columnLayout(body);
        for (const Category &category : shown)
            layout->addWidget(categoryRow(category));
    }
    return new ListMenuSection(Icons::kCategory, title, ListSettings::panelCategoryExpanded, body);
}

QWidget *CategoryListMenu::buildTagSection()
{
    // Works like the categories: the same needle narrows the tags, and the title counts the
    // matches.
    const QList<Tag> shown = ListMenuRules::filtered(TagProvider::instance()->list(), ListMenuRules::needleOf(m_filter->text()));
    const QString title = ListMenuRules::sectionTitle(kTagLabel, shown.size());
    QWidget *body = nullptr;
    if (shown.isEmpty()) {
        body = emptySectionRow(title);
    } else {
        body = new QWidget();
        // The chips differ in width with their names, so they flow and do not sit in a grid.
        auto *flow = new FlowLayout(body, kChipSpacing, kChipSpacing);
        flow->setContentsMargins(kChipPadding, kChipPadding, kChipPadding, kChipPadding);
        for (const Tag &tag : shown)
            flow->addWidget(tagChip(tag));
    }
    return new ListMenuSection(Icons::kLocalOffer, title, ListSettings::panelTagExpanded, body);
}
