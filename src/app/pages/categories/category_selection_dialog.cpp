/*
 * Shows a bottom sheet in which the categories and tags of one article are switched on and off by
 * tapping chips. The pages are drawn once at construction, and load() reads the article's current
 * labels after the first frame. A tap changes the selection in memory first and then writes the
 * complete new list for the article. Signals from the selections and from the providers end in one
 * deferred refresh() that rebuilds both pages. A newly created category or tag is selected by the
 * same route after a short delay.
 */
#include "pages/categories/category_selection_dialog.h"
#include "ui/controls/see_through_scroll_area.h"

#include "db/article_db.h"
#include "pages/categories/category_manager_page.h"
#include "pages/categories/label_chips.h"
#include "store/ops/article_operator.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/loading_indicator.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QCoroTimer>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {
constexpr qreal kRecentScale = 0.75;
constexpr int kSheetHeightPercent = 60;
constexpr int kSheetHeightReserve = 67;
constexpr QMargins kPagePadding{12, 8, 12, 8};
// chipRow() stores these as object names and chipsIn() searches by them, which is how the finished
// pages are read back without keeping pointers to the rows.
const char *const kRecentRow = "recentRow";
const char *const kFullRow = "fullRow";

QScrollArea *pageScroll()
{
    return seeThroughScrollArea();
}

QWidget *chipRow(const char *name, const QList<QWidget *> &chips)
{
    auto *row = new QWidget;
    row->setObjectName(QLatin1String(name));
    auto *flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chips have to end up as direct children of row, because chipsIn() doesn't search any
    // deeper.
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    return row;
}

// Gives an empty list when the page or the row isn't there, as while loading or when no entry was
// used recently.
template<typename Chip>
QList<Chip *> chipsIn(const QScrollArea *scroll, const char *rowName)
{
    if (!scroll || !scroll->widget())
        return {};
    const auto *row = scroll->widget()->findChild<QWidget *>(QLatin1String(rowName));
    if (!row)
        return {};
    return row->findChildren<Chip *>(Qt::FindDirectChildrenOnly);
}

// The heading "最近使用", the recent chips that pass the filter and a divider above the full
// list; the heading and the divider stay while the filter hides every recent chip.
QWidget *pageBody(bool loading, bool hasRecent, const QList<QWidget *> &recent, const QList<QWidget *> &all)
{
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kPagePadding);
    column->setSpacing(8);
    // While loading the body holds only the indicator and neither chip row, so there is nothing to
    // tap and chipsIn() finds nothing.
    if (loading) {
        column->addStretch();
        column->addWidget(loadingIndicator(), 0, Qt::AlignCenter);
        column->addStretch();
        return body;
    }
    if (hasRecent) {
        const AppTheme &theme = currentTheme();
        auto *heading = new QLabel(QStringLiteral("最近使用"));
        heading->setFont(theme.font(13, QFont::DemiBold));
        followTheme(heading, [heading](const AppTheme &now) { setTextColor(heading, now.scheme.onSurfaceVariant); });
        column->addWidget(heading);
        column->addWidget(chipRow(kRecentRow, recent));
        column->addWidget(thinDivider());
    }
    column->addWidget(chipRow(kFullRow, all));
    column->addStretch();
    return body;
}
} // namespace

// The settings button is made before the sheet because the title bar needs it at once; the builder
// connects it later, when the sheet exists.
Task<> CategorySelectionDialog::show(QWidget *context, qint64 articleId)
{
    auto *settings = new IconButton(Icons::kSettings);
    settings->setAccessibleName(QStringLiteral("分类标签管理"));
    BottomSheetOptions options;
    // The QPointer turns null if the bar is destroyed along with its frame, so the check after the
    // await never reads a dead pointer.
    const QPointer<QWidget> titleBar = new BottomSheetTitleBar(QStringLiteral("分类 & 标签"), 12, {settings});
    options.titleBar = titleBar;
    options.scrollView = false;
    // The builder may run after the window is gone, so it is watched as well; without a window the
    // sheet gets no fixed height.
    const QPointer<QWidget> window = context->window();
    const SheetContentBuilder builder = [window, articleId, settings](QWidget *frame) -> QWidget * {
        auto *sheet = new CategorySelectionDialog(articleId, frame);
        sheet->m_settings = settings;
        // With the sheet as context object the connection ends when the sheet is destroyed, so the
        // handler can't run with a dead pointer.
        QObject::connect(settings, &QAbstractButton::clicked, sheet, [sheet] {
            detachTask(CategoryManagerPage::show(sheet), QStringLiteral("category manager from the sheet"));
        });
        if (window) {
            const int height = window->height();
            // Takes 60 percent of the window but leaves at least 67 free. A window of 800 gives
            // min(480, 733) = 480, and a low one of 150 gives min(90, 83) = 83.
            sheet->setFixedHeight(qMin(height * kSheetHeightPercent / 100, height - kSheetHeightReserve));
        }
        return sheet;
    };
    co_await BottomSheetDialog::show(context, builder, options);
    // Shown nowhere (no page stack): no frame took the title bar.
    if (titleBar && !titleBar->parent())
        delete titleBar.data();
}

CategorySelectionDialog::CategorySelectionDialog(qint64 articleId, QWidget *parent)
    : CategoryTagFilterMixin(parent), m_articleId(articleId)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabBar());
    column->addWidget(buildFilter());
    column->addWidget(thinDivider());
    m_pages = new QStackedWidget;
    m_categoryScroll = pageScroll();
    m_tagScroll = pageScroll();
    // Categories come first and tags second, since the index of the tab bar is passed straight to
    // the stack.
    m_pages->addWidget(m_categoryScroll);
    m_pages->addWidget(m_tagScroll);
    column->addWidget(m_pages, 1);
    connect(tabBar(), &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    connect(CategoryProvider::instance(), &ChangeNotifier::changed, this, &CategorySelectionDialog::scheduleRefresh);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &CategorySelectionDialog::scheduleRefresh);
    connect(&m_categories, &ChangeNotifier::changed, this, &CategorySelectionDialog::scheduleRefresh);
    connect(&m_tags, &ChangeNotifier::changed, this, &CategorySelectionDialog::scheduleRefresh);
    // Fills the pages before the article is read, so the first frame already has content. load()
    // waits for that frame, and the QPointer covers a sheet closed before it.
    refresh();
    runAfterFirstFrame(this, [self = QPointer<CategorySelectionDialog>(this)] {
        if (self)
            self->load();
    });
}

void CategorySelectionDialog::load()
{
    // An article that is gone leaves the pages waiting: nothing can be tapped then.
    const std::optional<Article> article = ArticleDB::getCategoriesTags(m_articleId);
    if (!article)
        return;
    // Both selections are filled before m_loading is cleared, so a toggle can't write a list that
    // lacks labels the article already has.
    m_categories.addAll(article->categories);
    m_tags.addAll(article->tags);
    m_loading = false;
    // Asked for explicitly, so the loading indicator goes away even for an article without labels,
    // whether or not addAll() signals a change.
    scheduleRefresh();
}

// Several signals before the timer fires lead to one rebuild. The delay also matters for taps:
// refresh() destroys the chips, and the click handler of a chip must have returned by then.
void CategorySelectionDialog::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void CategorySelectionDialog::refresh()
{
    // QScrollArea::setWidget() deletes the widget it held before, so pointers to chips of the
    // previous build are invalid after this.
    m_categoryScroll->setWidget(buildCategoryPage());
    m_tagScroll->setWidget(buildTagPage());
}

QWidget *CategorySelectionDialog::buildCategoryPage()
{
    QList<QWidget *> recent;
    QList<QWidget *> all;
    // Taken unfiltered, because the heading depends on whether there are recent entries at all and
    // not on how many pass the filter.
    const QList<Category> recentItems = m_loading ? QList<Category>() : CategoryProvider::instance()->recentlyUsed().getItems();
    if (!m_loading) {
        const auto chip = [this](const Category &category, qreal scale) -> QWidget * {
            const QString uuid = category.uuid;
            // The selected state is fixed when the chip is built, which is why a change of
            // m_categories has to trigger a rebuild.
            const ChipOptions options{.bo = std::nullopt, .isSelected = m_categories.contains(uuid), .scaleFactor = scale};
            return new CategoryChip(category, [this, uuid] { detachTask(toggleCategory(uuid), QStringLiteral("toggle category")); },
                                    options);
        };
        // Recent chips are drawn at three quarters of the size. A category may appear in both
        // rows, and both chips then toggle the same uuid.
        for (const Category &category : recentItems) {
            if (categoryFilter(category))
                recent.append(chip(category, kRecentScale));
        }
        for (const Category &category : CategoryProvider::instance()->list()) {
            if (categoryFilter(category))
                all.append(chip(category, 1));
        }
    }
    return pageBody(m_loading, !recentItems.isEmpty(), recent, all);
}

// The tag page follows buildCategoryPage() step by step, with the tag selection, filter and
// provider in place of those for categories.
QWidget *CategorySelectionDialog::buildTagPage()
{
    QList<QWidget *> recent;
    QList<QWidget *> all;
    const QList<Tag> recentItems = m_loading ? QList<Tag>() : TagProvider::instance()->recentlyUsed().getItems();
    if (!m_loading) {
        const auto chip = [this](const Tag &tag, qreal scale) -> QWidget * {
            const QString uuid = tag.uuid;
            const ChipOptions options{.bo = std::nullopt, .isSelected = m_tags.contains(uuid), .scaleFactor = scale};
            return new TagChip(tag, [this, uuid] { detachTask(toggleTag(uuid), QStringLiteral("toggle tag")); }, options);
        };
        for (const Tag &tag : recentItems) {
            if (tagFilter(tag))
                recent.append(chip(tag, kRecentScale));
        }
        for (const Tag &tag : TagProvider::instance()->list()) {
            if (tagFilter(tag))
                all.append(chip(tag, 1));
        }
    }
    return pageBody(m_loading, !recentItems.isEmpty(), recent, all);
}

// This and the three getters below read the widgets built last, so entries hidden by the filter
// are missing, and a change still waiting for its refresh isn't visible yet.
QList<CategoryChip *> CategorySelectionDialog::recentCategoryChips() const
{
    return chipsIn<CategoryChip>(m_categoryScroll, kRecentRow);
}

QList<CategoryChip *> CategorySelectionDialog::categoryChips() const
{
    return chipsIn<CategoryChip>(m_categoryScroll, kFullRow);
}

QList<TagChip *> CategorySelectionDialog::recentTagChips() const
{
    return chipsIn<TagChip>(m_tagScroll, kRecentRow);
}

QList<TagChip *> CategorySelectionDialog::tagChips() const
{
    return chipsIn<TagChip>(m_tagScroll, kFullRow);
}

// The uuid is passed by value since the chip that supplied it may be destroyed by a refresh while
// the write is awaited.
Task<> CategorySelectionDialog::toggleCategory(QString uuid)
{
    if (m_loading)
        co_return;
    if (!m_categories.contains(uuid)) {
        co_await addCategory(uuid);
        co_return;
    }
    // Removed before list() is read, so the written list is the final one. With a and b selected,
    // a tap on a sends the list with b alone, a as the changed uuid and false for its direction.
    m_categories.remove(uuid);
    ArticleOperatorMarking::CategoriesTagsUpdate update;
    update.categories = m_categories.list();
    update.updateCountCategoryUUID = uuid;
    update.isAddCategory = false;
    co_await ArticleOperator::instance().marking.updateCategoriesTagsByID(m_articleId, update);
}

// Used both for a tap and for a newly created category. Unlike a removal, it also enters the
// category in the recently used list.
Task<> CategorySelectionDialog::addCategory(QString uuid)
{
    m_categories.add(uuid);
    CategoryProvider::instance()->recentlyUsed().add(uuid);
    ArticleOperatorMarking::CategoriesTagsUpdate update;
    update.categories = m_categories.list();
    update.updateCountCategoryUUID = uuid;
    update.isAddCategory = true;
    co_await ArticleOperator::instance().marking.updateCategoriesTagsByID(m_articleId, update);
}

// Tags take the same path as categories, but both directions end in writeTags() because no counted
// uuid has to be sent along.
Task<> CategorySelectionDialog::toggleTag(QString uuid)
{
    if (m_loading)
        co_return;
    if (!m_tags.contains(uuid)) {
        co_await addTag(uuid);
        co_return;
    }
    m_tags.remove(uuid);
    co_await writeTags();
}

Task<> CategorySelectionDialog::addTag(QString uuid)
{
    m_tags.add(uuid);
    TagProvider::instance()->recentlyUsed().add(uuid);
    co_await writeTags();
}

// Sends the whole current tag list, so callers change m_tags first. The category fields of the
// update are left as they are by default.
Task<> CategorySelectionDialog::writeTags()
{
    ArticleOperatorMarking::CategoriesTagsUpdate update;
    update.tags = m_tags.list();
    co_await ArticleOperator::instance().marking.updateCategoriesTagsByID(m_articleId, update);
}

// The sheet may be closed during the delay, so afterwards members are reached only through self.
// If the article's labels aren't loaded by then, the new category isn't selected.
Task<> CategorySelectionDialog::onCategoryCreated(Category category)
{
    const QPointer<CategorySelectionDialog> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(kCreatedItemDelayMs));
    // The sheet closed meanwhile: its article is not the user's concern any more.
    if (!self || self->m_loading)
        co_return;
    co_await self->addCategory(category.uuid);
}

// The tag version of onCategoryCreated(), with the same check after the delay before addTag()
// selects the tag and writes the list.
Task<> CategorySelectionDialog::onTagCreated(Tag tag)
{
    const QPointer<CategorySelectionDialog> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(kCreatedItemDelayMs));
    if (!self || self->m_loading)
        co_return;
    co_await self->addTag(tag.uuid);
}
