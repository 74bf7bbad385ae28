/*
 * Builds the reader's tool buttons from the open article and the settings, lays them out in two
 * grids and starts what a press asks for. A new article, a settings change or a new width leads to
 * a snapshot, and only a snapshot unlike the last one built rebuilds the buttons; a theme change
 * rebuilds them regardless. Presses that change the article run as detached coroutines on ids and
 * copies taken at the press. They do not touch the buttons: the bar follows when the reader hands
 * the changed article to setArticle.
 */
#include "reader/reader_toolbar.h"

#include "pages/dialogs/custom_title_dialog.h"
#include "pages/reader_appearance/reader_setting_sheet.h"
#include "prefs/reader_settings.h"
#include "prefs/settings_provider.h"
#include "reader/reader_tool_entries.h"
#include "reader/site_reading_mode.h"
#include "reader/toolbar_menu_item.h"
#include "reader/toolbar_menu_reorder_page.h"
#include "store/link_road/article_link_road.h"
#include "store/lists/unmodifiable_article.h"
#include "store/ops/article_operator.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/clock.h"
#include "util/detached_task.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr QColor kRecycleRed{0xC6, 0x28, 0x28};
// The bar's width from which pressMarkList pins the mark list at the side instead of opening it as
// a screen.
constexpr int kWideReaderWidth = 600;

// isFavourite is the state at the time of the press and decides the direction. Categories are
// offered only after marking, never after unmarking.
Task<> toggleFavourite(qint64 id, bool isFavourite, bool openCategories, QPointer<QWidget> context)
{
    ArticleOperator &op = ArticleOperator::instance();
    if (isFavourite) {
        const QList<qint64> ids{id};
        co_await op.marking.unmarkByIDs(ids, Clock::nowMs());
        co_return;
    }
    const QList<qint64> ids{id};
    co_await op.marking.markByIDs(ids);
    // The toolbar may have been destroyed during the wait, which leaves the guarded pointer null;
    // the article is marked all the same.
    if (openCategories && context)
        ReaderToolEntries::openCategorySelection(context, id);
}

// The progress function is taken by value, so the coroutine owns its copy across the waits. The
// progress is fetched before the article changes kind, and a missing one is passed on as none.
// Every kind other than Unread is turned into unread.
Task<> toggleReadLater(qint64 id, ArticleKind kind, std::function<Task<std::optional<double>>()> readProgress)
{
    const std::optional<double> progress = readProgress ? co_await readProgress() : std::nullopt;
    ArticleOperator &op = ArticleOperator::instance();
    if (kind == ArticleKind::Unread)
        co_await op.readLater.markAsRead(id, progress);
    else
        co_await op.readLater.markAsUnread(id, progress);
}

Task<> openEditor(qint64 id, QString uuid, std::function<Task<std::optional<double>>()> readProgress,
                  QPointer<QWidget> context)
{
    const std::optional<double> progress = readProgress ? co_await readProgress() : std::nullopt;
    // The context is tested after the wait for the progress, because the bar can go in between.
    // Without a progress the editor is given 0.
    if (context)
        ReaderToolEntries::openContentEditor(context, id, uuid, progress.value_or(0));
}

Task<> recycleOrRestore(qint64 id, bool recycled)
{
    ArticleOperator &op = ArticleOperator::instance();
    if (recycled) {
        const QList<qint64> ids{id};
        co_await op.restoring.restoreByIDs(ids, Clock::nowMs());
    } else {
        co_await op.recycling.recycleByID(id, Clock::nowMs());
    }
}

// Works on its own copy of the article, so later states handed to the toolbar do not alter a
// request under way. The question is asked only when there is content that has been edited;
// otherwise extraction starts at once.
Task<> reextract(Article article, QPointer<ArticleLinkRoad> road, QPointer<QWidget> context)
{
    if (article.hasContent() && article.editedAt) {
        const bool confirmed = co_await confirmReExtract(context);
        if (!confirmed)
            co_return;
    }
    // Tested after the dialog, since the handler can disappear while the question is open.
    if (!road)
        co_return;
    ArticleLinkRoad::Request request;
    request.existArticle = article;
    request.from = ArticleCreateFrom::ArticleList;
    // The article is already stored, so its link is expected to exist; this choice asks for a new
    // extraction in that case.
    request.ifLinkExistThen = IfLinkExistThen::ReExctract;
    co_await road->handleNewArticleLink(request);
}

} // namespace

// The values rebuildIfChanged compares. A change in anything not held here does not by itself
// rebuild the bar, so a new value that alters which tools are shown, or how they look, needs a
// field.
struct ReaderToolBar::State
{
    int width = 0;
    std::optional<qint64> articleId;
    bool favourite = false;
    bool recycled = false;
    ArticleKind kind = ArticleKind::Read;
    bool pinned = true;
    QStringList order;
    // The defaulted comparison takes in every field, so an added one counts without further work.
    bool operator==(const State &) const = default;
};

// Members are initialised in the order the header declares them, and each parent must exist before
// its child: m_first before its grid, m_clip before m_second. Keep that order when adding widgets.
ReaderToolBar::ReaderToolBar(Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_first(new QWidget(this))
    , m_firstGrid(new QGridLayout(m_first))
    , m_clip(new QWidget(this))
    , m_second(new QWidget(m_clip))
    , m_secondGrid(new QGridLayout(m_second))
    , m_moreAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("readerToolBar"));
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    for (QGridLayout *grid : {m_firstGrid, m_secondGrid}) {
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_first);
    column->addWidget(m_clip);
    // m_second sits inside m_clip without a layout, so the clip's height alone decides how much of
    // it shows; zero means closed.
    m_clip->setFixedHeight(0);
    // Takes ownership at once; the widgets get their cells at the first rebuild.
    for (QWidget *leading : m_inputs.leading)
        leading->setParent(this);

    // The value is the open fraction of the second grid. Closing runs the same range backwards.
    m_moreAnimation->setStartValue(0.0);
    m_moreAnimation->setEndValue(1.0);
    m_moreAnimation->setEasingCurve(QEasingCurve::InCubic);
    connect(m_moreAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                // Setting up a stopped animation reports values too; only a running one moves the grid.
                if (m_moreAnimation->state() == QAbstractAnimation::Running)
                    applyMoreFactor(value.toReal());
            });
    // Goes through the comparison, so a settings change that leaves the snapshot equal costs no
    // rebuild.
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &ReaderToolBar::rebuildIfChanged);
    // The tools' colours are the theme's at their making.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ReaderToolBar::rebuild);
}

// Defined here because State is complete only in this file, and destroying the unique_ptr to it
// needs the full type.
ReaderToolBar::~ReaderToolBar() = default;

// The article is stored even when no rebuild follows, so the press methods, which read m_article
// when pressed, see the latest state. Null is allowed and leaves only the leading widgets.
void ReaderToolBar::setArticle(std::shared_ptr<const Article> article)
{
    m_article = std::move(article);
    rebuildIfChanged();
}

// Without an article its fields keep their defaults, while width, pin and order are still read.
ReaderToolBar::State ReaderToolBar::snapshot() const
{
    State state;
    state.width = width();
    if (m_article) {
        const UnmodifiableArticle view(m_article);
        state.articleId = m_article->id;
        state.favourite = view.isFavourite();
        state.recycled = view.isRecycled();
        state.kind = m_article->kind;
    }
    state.pinned = ReaderSettings::pinReaderToolbar.get();
    state.order = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
    return state;
}

// Follows the user's order and drops only two keys: "CateTag" unless the article is a favourite,
// and "Reextract" once the handler is gone. Without an article the list is empty.
QStringList ReaderToolBar::presentToolKeys() const
{
    QStringList keys;
    if (!m_article)
        return keys;
    const UnmodifiableArticle view(m_article);
    for (const QString &key : SettingsProvider::instance()->readerToolBarOrderedMenuKeys()) {
        if (key == u"CateTag" && !view.isFavourite())
            continue;
        if (key == u"Reextract" && !m_inputs.reextractHandler)
            continue;
        keys << key;
    }
    return keys;
}

void ReaderToolBar::rebuildIfChanged()
{
    const State now = snapshot();
    if (m_builtFor && *m_builtFor == now)
        return;
    // Stored before building, so a nested call during the rebuild finds an equal snapshot and
    // stops. Until the first build the pointer is null, which forces one.
    m_builtFor = std::make_unique<State>(now);
    rebuild();
}

int ReaderToolBar::rowHeight() const
{
    // An empty layout leaves here, before its columns are used as a divisor.
    if (m_layout.isEmpty())
        return 0;
    // Cells keep the aspect width / height = cell width / 56 + 0.01: a little under 56.
    const qreal cell = qreal(width()) / m_layout.columns;
    // The height hardly depends on the cell's width: 56 wide gives 56 / 1.01, rounded to 55, and
    // 70 wide gives 70 / 1.26, rounded to 56.
    return qRound(cell / (cell / ReaderToolbarLayout::kCellWidth + 0.01));
}

// Makes all tools anew but keeps the leading widgets, which the caller supplied once and which are
// only placed again.
void ReaderToolBar::rebuild()
{
    for (QGridLayout *grid : {m_firstGrid, m_secondGrid}) {
        // takeAt hands the layout item over to the caller, so it is deleted here; deleting it does
        // not delete its widget.
        while (QLayoutItem *item = grid->takeAt(0)) {
            if (QWidget *widget = item->widget(); widget && !m_inputs.leading.contains(widget)) {
                // The pressed tool may be what rebuilds the bar: it goes once its press is over.
                widget->hide();
                // Detaching at once keeps the old tool from being found among the bar's children
                // beside the new one of the same object name.
                widget->setParent(nullptr);
                widget->deleteLater();
            }
            delete item;
        }
    }
    QList<QWidget *> entries = m_inputs.leading;
    for (const QString &key : presentToolKeys()) {
        if (QWidget *tool = makeTool(key))
            entries << tool;
    }
    // Counts the widgets that really exist, leading ones included; a key for which makeTool gave
    // null takes no cell.
    m_layout = ReaderToolbarLayout::forWidth(width(), int(entries.size()));
    if (m_layout.isEmpty()) {
        for (QWidget *entry : entries)
            entry->hide();
        m_first->setFixedHeight(0);
        applyMoreFactor(m_moreFactor);
        updateGeometry();
        return;
    }
    // The more button follows the first firstCount entries in a cell of its own; the entries from
    // secondStart on go into the second grid.
    QList<QWidget *> first = entries.mid(0, m_layout.firstCount);
    if (m_layout.hasMore)
        first << makeMoreButton();
    layoutGrid(m_firstGrid, first, m_layout.columns);
    if (m_layout.hasMore)
        layoutGrid(m_secondGrid, entries.mid(m_layout.secondStart), m_layout.columns);
    m_first->setFixedHeight(rowHeight());
    // No layout sizes m_second, so its full size is set by hand, and before applyMoreFactor, which
    // computes the clip's height from it.
    m_second->setFixedSize(width(), rowHeight() * m_layout.secondRows());
    // Keeps an open menu open across a rebuild, but closes it when everything now fits into the
    // first grid.
    applyMoreFactor(m_layout.hasMore ? m_moreFactor : 0);
    updateGeometry();
}

// Fills row by row: with 6 columns, cell 8 lands in row 1, column 2, both counted from 0.
void ReaderToolBar::layoutGrid(QGridLayout *grid, const QList<QWidget *> &cells, int columns)
{
    for (int i = 0; i < cells.size(); ++i) {
        // A leading widget may have been hidden by an empty layout, and setParent hides a widget
        // as well, hence the show() after placing it.
        cells[i]->setParent(grid->parentWidget());
        grid->addWidget(cells[i], i / columns, i % columns, Qt::AlignCenter);
        cells[i]->show();
    }
    // Stretches the empty columns too, so that a short row keeps the same cell width as a full
    // one.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
}

IconButtonWithText *ReaderToolBar::makeMoreButton()
{
    IconButtonWithText::Options options;
    options.onPressed = [this] { toggleMoreMenu(); };
    return new IconButtonWithText(Icons::kMoreHoriz, QStringLiteral("更多菜单"), options);
}

// Only a fully open menu closes. A press while the grid is still moving, in either direction,
// starts the opening again from 0, because a stopped animation restarts at its beginning.
void ReaderToolBar::toggleMoreMenu()
{
    m_moreAnimation->stop();
    m_moreAnimation->setDuration(SettingsProvider::instance()->animationDuration());
    m_moreAnimation->setDirection(m_moreFactor >= 1 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    // With no duration there is nothing to run, so the end state is set directly.
    if (m_moreAnimation->duration() == 0) {
        applyMoreFactor(m_moreFactor >= 1 ? 0 : 1);
        return;
    }
    m_moreAnimation->start();
}

// The one place that changes m_moreFactor after construction; the rebuild, the animation and the
// direct toggle all come through here, so grid, clip and own size stay in step.
void ReaderToolBar::applyMoreFactor(qreal factor)
{
    m_moreFactor = factor;
    // While closed the second grid is not laid out at all.
    m_second->setVisible(factor > 0);
    // The grid keeps its full height and is uncovered, not squeezed: two rows of 55 at factor 0.5
    // show 55 of 110 pixels.
    m_clip->setFixedHeight(qRound(m_second->height() * factor));
    // Its host places it by its size hint: keep the own size in step.
    resize(width(), m_first->height() + m_clip->height());
    updateGeometry();
}

// The width is simply the present one, set from outside; only the height is the bar's own wish.
QSize ReaderToolBar::sizeHint() const
{
    return QSize(width(), m_first->height() + m_clip->height());
}

void ReaderToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // applyMoreFactor changes the height at each step of the animation. Only a new width can alter
    // the columns, so only that asks for a comparison.
    if (event->oldSize().width() != event->size().width())
        rebuildIfChanged();
}

// Starts from the menu item's icon and title, and each branch overrides what the article's state
// demands. The result is null for an article without an id or for an unknown key, and rebuild
// skips it. The new button has no parent until layoutGrid places it.
QWidget *ReaderToolBar::makeTool(const QString &key)
{
    if (!m_article || !m_article->id)
        return nullptr;
    const ToolbarMenuItem *item = ToolbarMenuItem::find(key);
    if (!item)
        return nullptr;
    const UnmodifiableArticle view(m_article);
    const qint64 id = *m_article->id;
    const bool recycled = view.isRecycled();
    const bool favourite = view.isFavourite();
    QPointer<QWidget> self = this;
    IconButtonWithText::Options options;
    char16_t icon = item->icon;
    QString caption = item->title;

    if (key == u"OriginPage") {
        options.onPressed = m_inputs.onOpenOriginPage;
        options.onLongPress = m_inputs.onCopyLink;
    } else if (key == u"MarkList") {
        options.onPressed = [this] { pressMarkList(); };
    } else if (key == u"ArticleFav") {
        // A recycled article gets no handlers here; the caption and the semantic label tell why
        // the tool does nothing.
        if (recycled) {
            caption = QStringLiteral("回收中");
            icon = Icons::kBookmarkAdd;
            options.semanticLabel = QStringLiteral("回收站中的文章不能进行收藏");
        } else {
            caption = favourite ? QStringLiteral("取消收藏") : QStringLiteral("收藏");
            icon = favourite ? Icons::kBookmarkAdded : Icons::kBookmarkAdd;
            // Both presses toggle the favourite; only the short one goes on to the category
            // selection after marking.
            options.onPressed = [this] { pressFavourite(true); };
            options.onLongPress = [this] { pressFavourite(false); };
        }
    } else if (key == u"CateTag") {
        if (!recycled)
            options.onPressed = [self, id] { ReaderToolEntries::openCategorySelection(self, id); };
    } else if (key == u"MarkAsRead") {
        if (recycled) {
            caption = QStringLiteral("回收中");
            icon = Icons::kPlaylistAddCircle;
            options.semanticLabel = QStringLiteral("回收站中的文章不能标记为待读");
        } else {
            // The caption names what the press will do, not the present state, and uses the same
            // Unread test as toggleReadLater.
            const bool unread = m_article->kind == ArticleKind::Unread;
            caption = unread ? QStringLiteral("标为已读") : QStringLiteral("标为待读");
            icon = unread ? Icons::kPlaylistAddCheckCircle : Icons::kPlaylistAddCircle;
            options.onPressed = [this] { pressMarkAsRead(); };
        }
    } else if (key == u"EditTitle") {
        options.onPressed = [self, id, view] {
            if (self)
                detachTask(showCustomTitleDialog(self, id, view), QStringLiteral("custom title dialog"));
        };
    } else if (key == u"EditContent") {
        const QString uuid = m_article->uuid;
        options.onPressed = [self, id, uuid, progress = m_inputs.readProgress] {
            detachTask(openEditor(id, uuid, progress, self), QStringLiteral("open editor"));
        };
    } else if (key == u"EditSummary") {
        const QString summary = m_article->summary;
        options.onPressed = [self, id, summary] { ReaderToolEntries::openSummaryEditor(self, id, summary); };
    } else if (key == u"Listen") {
        const QString title = view.wantedTitle();
        options.onPressed = [self, id, title] { ReaderToolEntries::startSpeech(self, id, title); };
    } else if (key == u"Search") {
        options.onPressed = m_inputs.onSearch;
    } else if (key == u"FontPage") {
        options.iconSize = 20;
        std::shared_ptr<ReaderPageSwitches> switches = m_inputs.pageSwitches;
        options.onPressed = [self, switches] {
            if (self)
                detachTask(ReaderSetting::show(self, switches), QStringLiteral("typography sheet"));
        };
    } else if (key == u"ReaderTheme") {
        options.iconSize = 20;
        // The toolbar is hidden first if the reader supplied a way to do so; the theme list opens
        // either way.
        options.onPressed = [self, hide = m_inputs.onHideToolbar] {
            if (hide)
                hide();
            ReaderToolEntries::openReaderThemeList(self);
        };
    } else if (key == u"Extport") {
        options.iconSize = 18;
        options.onPressed = [self, id] { ReaderToolEntries::openExportSheet(self, id); };
    } else if (key == u"ReadMode") {
        // A zero icon means that none was given.
        icon = m_inputs.readModeIcon ? m_inputs.readModeIcon : Icons::kVideoLabel;
        options.onPressed = m_inputs.onReadModeSetting;
    } else if (key == u"Reextract") {
        // A recycled article keeps the tool's cell, disabled, so that recycling leaves every
        // other tool where the pointer is.
        if (recycled)
            options.semanticLabel = QStringLiteral("回收站中的文章不能重提正文");
        else
            options.onPressed = [this] { pressReextract(); };
    } else if (key == u"MenuReorder") {
        options.onPressed = [self] {
            if (self)
                detachTask(ToolbarMenuReorderPage::open(self), QStringLiteral("toolbar reorder page"));
        };
    } else if (key == u"PinTools") {
        icon = Icons::kPushPin;
        // The font has no outlined pin: the unpinned state shows the pin in the disabled tone.
        if (!ReaderSettings::pinReaderToolbar.get())
            options.color = currentTheme().disabled;
        // The press only flips the setting. The pin's tone follows through the settings change, as
        // State holds the pinned flag.
        options.onPressed = [] { ReaderSettings::togglePinReaderToolbar(); };
    } else if (key == u"MoveToTrashBin") {
        caption = recycled ? QStringLiteral("恢复文章") : QStringLiteral("回收文章");
        icon = recycled ? AppGlyphs::material(AppGlyphs::kRestore) : Icons::kDeleteOutline;
        // Only recycling is shown in red; restoring keeps the normal colour.
        if (!recycled)
            options.color = kRecycleRed;
        options.onPressed = [this] { pressRecycle(); };
    }
    auto *button = new IconButtonWithText(icon, caption, options);
    // Gives each tool a name to be found by, such as "tool_Listen".
    button->setObjectName(QStringLiteral("tool_") + key);
    return button;
}

// Checks the article again at the press, because the id, the recycled state and the favourite
// state must be those of the current article.
void ReaderToolBar::pressFavourite(bool openCategories)
{
    if (!m_article || !m_article->id || UnmodifiableArticle(m_article).isRecycled())
        return;
    detachTask(toggleFavourite(*m_article->id, UnmodifiableArticle(m_article).isFavourite(), openCategories, this),
               QStringLiteral("toolbar favourite"));
}

// The order of the checks matters: a pinned list is unpinned at any width, and only then does the
// width decide. At 600 the list is pinned at the side, at 599 it opens as a screen of its own.
void ReaderToolBar::pressMarkList()
{
    if (!m_article || !m_article->id)
        return;
    if (ReaderSettings::pinArticleMarkNoteListRightSide.get()) {
        ReaderSettings::pinArticleMarkNoteListRightSide.set(false);
        return;
    }
    if (width() >= kWideReaderWidth) {
        ReaderSettings::pinArticleMarkNoteListRightSide.set(true);
        return;
    }
    const UnmodifiableArticle view(m_article);
    ReaderToolEntries::openMarkNoteList(this, {*m_article->id, m_article->link, view.wantedTitle(), m_article->uuid});
}

void ReaderToolBar::pressMarkAsRead()
{
    if (!m_article || !m_article->id)
        return;
    // Kind and progress function are copied into the task, so it does not depend on the bar while
    // it runs.
    detachTask(toggleReadLater(*m_article->id, m_article->kind, m_inputs.readProgress), QStringLiteral("toolbar read later"));
}

void ReaderToolBar::pressRecycle()
{
    if (!m_article || !m_article->id)
        return;
    // The recycled state at the press chooses between restoring and recycling.
    detachTask(recycleOrRestore(*m_article->id, UnmodifiableArticle(m_article).isRecycled()),
               QStringLiteral("toolbar recycle"));
}

void ReaderToolBar::pressReextract()
{
    if (!m_article)
        return;
    // Hands over a clone that the task may own, as the shown article is shared and const.
    detachTask(reextract(UnmodifiableArticle(m_article).modifiableClone(), m_inputs.reextractHandler, this),
               QStringLiteral("toolbar re-extract"));
}
