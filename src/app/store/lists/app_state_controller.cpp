/*
 * Holds what the window currently shows and carries out each switch of it: the new content is put
 * in place, changed is emitted, and bulk mode is left. A start list is resolved from the setting
 * and loaded before it replaces the old one. Opening an article first obtains a reader, either the
 * open one or one made from a prepared page, then saves the progress of the article it leaves and
 * starts the new one. Other calls can run during each wait, so the coroutines hold shared pointers
 * and compare them, or the login generation, with the members afterwards.
 */
#include "store/lists/app_state_controller.h"

#include "prefs/list_settings.h"
#include "session/session_participants.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/list_metadata_manager.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/store_list_id.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QRandomGenerator>

namespace {

// A list on its way to being shown. Title and icon travel with the store so that all three change
// together once it has loaded.
struct ShownList {
    std::shared_ptr<ArticleStore> store;
    QString name;
    ListIcon icon;
};

ShownList builtInList(const ArticleListMeta *meta)
{
    return {meta->makeStore(), meta->name(), meta->icon()};
}

// What the start-list setting names, when it still exists.
std::optional<ShownList> resolveStartList(const std::optional<StoreListID> &id)
{
    if (!id)
        return std::nullopt;
    if (id->kind == StoreListID::kPreset) {
        // An unknown preset id falls back to the default list here, while a category or tag that
        // is gone gives nullopt and the caller makes the same fallback.
        const ArticleListMeta *meta = ListMetadataManager::byId(id->id);
        return builtInList(meta ? meta : ArticleListMeta::Default());
    }
    if (id->kind == StoreListID::kCategory) {
        if (const std::optional<Category> category = CategoryProvider::instance()->get(id->id))
            return ShownList{std::make_shared<SingleCategoryArticleStore>(category->name, category->uuid), category->name,
                             ListIcon::Category};
    }
    if (id->kind == StoreListID::kTag) {
        if (const std::optional<Tag> tag = TagProvider::instance()->get(id->id))
            return ShownList{std::make_shared<SingleTagArticleStore>(tag->name, tag->uuid), tag->name, ListIcon::Tag};
    }
    return std::nullopt;
}

} // namespace

AppStateController *AppStateController::instance()
{
    // Never deleted, so coroutines may go on using the controller after any wait.
    static AppStateController *controller = new AppStateController();
    return controller;
}

AppStateController::AppStateController()
    : m_articleStore(DefaultArticleStore::fromSetting()), m_name(ArticleListMeta::Default()->name()),
      m_icon(ArticleListMeta::Default()->icon())
{
}

void AppStateController::registerSessionParticipant()
{
    // Logout empties the store in place; the login hook is what builds a start list again.
    SessionParticipants::set(SessionSlot::ListStore,
                             {.open = [](const SessionContext &) { return instance()->init(); },
                              .login = [](const SessionContext &) { return instance()->resetForNewLogin(); },
                              .logout = SessionHooks::sync([](const SessionContext &) { instance()->articleStore()->reset(); })});
}

void AppStateController::showArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon)
{
    m_articleStore = std::move(store);
    m_name = name;
    m_icon = icon;
    // Both rank above the article store in resortableList, so one left set would keep the new list
    // hidden.
    m_searchResult.reset();
    m_markNoteStore.reset();
    Q_EMIT changed();
}

void AppStateController::afterListSwitch(bool focusColumn)
{
    BulkModeProvider::instance()->exitBulkMode();
    // The start list passes false: it loads on its own, and must not pull the column in front of
    // the category menu that resetForNewLogin has just focused.
    if (focusColumn && !MainLayoutController::isWideScreen())
        MainLayoutController::instance()->focusArticleList();
}

void AppStateController::setArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon)
{
    showArticleStore(std::move(store), name, icon);
    afterListSwitch(true);
}

void AppStateController::setSearchResult(const QString &title, std::shared_ptr<SearchResultDelegates> result)
{
    // The mark notes and the article store may stay set underneath, since resortableList looks at
    // the search result first.
    m_searchResult = std::move(result);
    m_name = title;
    m_icon = ListIcon::Search;
    Q_EMIT changed();
    afterListSwitch(true);
}

void AppStateController::setMarkNotehResult(const QString &title, std::shared_ptr<MarkNoteListContent> store)
{
    // A search result left here would still win over the mark notes in resortableList.
    m_searchResult.reset();
    m_markNoteStore = std::move(store);
    m_name = title;
    m_icon = ListIcon::Notes;
    Q_EMIT changed();
    afterListSwitch(true);
}

ArticleSearchResultView *AppStateController::articleSearchResult() const
{
    return m_searchResult ? m_searchResult->articleResults() : nullptr;
}

ChangeNotifier *AppStateController::resortableList() const
{
    if (m_searchResult)
        return m_searchResult.get();
    if (m_markNoteStore)
        return m_markNoteStore.get();
    return m_articleStore.get();
}

void AppStateController::setOpenedReader(std::shared_ptr<OpenedArticleReader> reader)
{
    m_openedReader = std::move(reader);
    Q_EMIT changed();
}

Task<> AppStateController::init()
{
    // Only this start-up path catches a failure. resetForNewLogin awaits the same load without a
    // catch, so there the exception reaches its caller.
    try {
        co_await setArticleStoreToDefault();
    } catch (const std::exception &e) {
        Logger::d(QStringLiteral("loading the start list failed: ") + QString::fromUtf8(e.what()));
    }
}

Task<> AppStateController::setArticleStoreToDefault()
{
    const std::optional<ShownList> named = resolveStartList(StoreListID::tryParse(ListSettings::defaultList.get()));
    const ShownList shown = named ? *named : builtInList(ArticleListMeta::Default());
    // If loading throws, nothing has been switched yet and the old list stays. The local copy
    // keeps the new store alive during the wait.
    co_await shown.store->loadMore(true);
    showArticleStore(shown.store, shown.name, shown.icon);
    afterListSwitch(false);
}

// The controller lives for the whole run; after each wait only the reader may have changed.
// QCoro moves what co_return is given, so a member is handed out as a copy.
Task<std::shared_ptr<OpenedArticleReader>> AppStateController::takeReader()
{
    // Gives the open reader at once when there is one. Otherwise it waits for a prepared page and
    // makes the reader from it. The result is null when no preparer is installed or the login
    // changed during the wait, and callers must check for that.
    if (m_openedReader) {
        const std::shared_ptr<OpenedArticleReader> reader = m_openedReader;
        co_return reader;
    }
    if (!m_preparer)
        co_return std::shared_ptr<OpenedArticleReader>();
    // Taken before the wait, to be compared with the member after it.
    const quint64 generation = m_loginGeneration;
    std::shared_ptr<PreparedReaderPage> page = m_preparing;
    if (!page) {
        page = m_preparer->getPrepared();
        m_preparing = page;
    }
    co_await page->waitReady();
    // An open begun before a login change ends here; the page stays for the next open.
    if (generation != m_loginGeneration)
        co_return std::shared_ptr<OpenedArticleReader>();
    // When two opens wait for the same page, the first to resume clears m_preparing and makes the
    // reader. The second finds m_preparing no longer equal to its page, skips this block and takes
    // the reader already made, so one page never gets two readers.
    if (m_preparing == page) {
        m_preparing.reset();
        setOpenedReader(m_preparer->makeReader(page));
    }
    const std::shared_ptr<OpenedArticleReader> reader = m_openedReader;
    co_return reader;
}

Task<> AppStateController::openArticleWithNativeReader(UnmodifiableArticle article, std::optional<ReaderLocation> initialLocation,
                                                      std::optional<QString> initialSearchText)
{
    const std::shared_ptr<OpenedArticleReader> reader = co_await takeReader();
    if (!reader)
        co_return;
    m_currentArticleID = article.id();
    const std::optional<qint64> shown = reader->shownArticleID();
    // Progress is saved only when a different article is about to replace the shown one, and not
    // while the reader has a search text.
    if (shown && shown != article.id() && !reader->hasSearchText()) {
        co_await reader->saveReadProgressIfNeeded(false);
        // The reader may have been closed or replaced while saving; going on would show the
        // article in one that is no longer on screen.
        if (m_openedReader != reader)
            co_return;
    }
    Q_EMIT changed();
    // The previous article's search ends before a new one may start, or it would end the new
    // search instead.
    reader->endSearch();
    std::optional<quint32> searchID;
    if (initialSearchText) {
        // The same id goes to startSearch and showArticle, which ties the two detached tasks
        // together. Without a search text it stays empty.
        searchID = QRandomGenerator::global()->generate();
        detachTask(reader->startSearch(*initialSearchText, searchID), QStringLiteral("in-article search of an opened article"));
    }
    // Not awaited, so this method finishes before the article is necessarily on screen. The
    // article is moved away here, so its id has to be read before this point.
    detachTask(reader->showArticle(std::move(article), std::move(initialLocation), searchID),
               QStringLiteral("showing an article in the reader"));
    if (!MainLayoutController::isWideScreen())
        MainLayoutController::instance()->focusReader();
}

Task<> AppStateController::resetForNewLogin()
{
    // Raised before anything else, so that an open still waiting in takeReader gives up instead of
    // installing a reader for the old account.
    ++m_loginGeneration;
    // Its page holds the old account's article: it is let go, not pooled.
    if (m_openedReader)
        m_openedReader->disposePreparedPage();
    m_currentArticleID.reset();
    setOpenedReader(nullptr);
    MainLayoutController::instance()->focusCategoryMenu();
    co_await setArticleStoreToDefault();
}

void AppStateController::maySendUpdateEventToReader(qint64 id, const ReaderArticleUpdateEvent &event)
{
    // The shown id is optional; an empty one equals no id, so a reader without an article gets no
    // event.
    if (m_openedReader && m_openedReader->shownArticleID() == id)
        m_openedReader->handleReaderArticleEvent(event);
}

Task<> AppStateController::mayUpdateArticleSearchResultUI(qint64 id, ArticleUpdater updater)
{
    // Held here: the result may be replaced while it works.
    const std::shared_ptr<SearchResultDelegates> result = m_searchResult;
    // The result can be of a kind without article rows, in which case there is nothing to update.
    if (result && result->articleResults())
        co_await result->articleResults()->updateObjectByID(id, std::move(updater));
}

void AppStateController::mayRemoveReaderArticle(qint64 id)
{
    // The list may have no read-later part, hence the null check before asking it.
    const UnreadStore *unread = m_articleStore->unreadStore();
    if (m_articleStore->containsArticle(id) || (unread && unread->containsArticle(id)))
        return;
    closeReaderIfIDMatch(id);
}

Task<> AppStateController::mayReloadOrDeletedCurrentArticle()
{
    const std::optional<qint64> shown = m_openedReader ? m_openedReader->shownArticleID() : std::nullopt;
    if (!shown)
        co_return;
    // Read afresh, because the copy in the reader may predate the pull. No row means that the
    // article is gone and the reader must close.
    const std::optional<Article> fresh = ArticleStore::getOneBy(*shown);
    if (!fresh) {
        closeReaderIfIDMatch(*shown);
        co_return;
    }
    if (m_openedReader && m_openedReader->shownArticleID() == shown)
        m_openedReader->handleReaderArticleEvent(ReaderArticleUpdateEvent::articleReloadEvent(*fresh));
}

void AppStateController::closeReaderIfIDMatch(qint64 id)
{
    // The id is compared so that a late call for one article does not close a reader that has
    // moved on to another.
    if (!m_openedReader || m_openedReader->shownArticleID() != id)
        return;
    Logger::d(QStringLiteral("close reader[") + QString::number(id) + u']');
    // The page goes back for reuse, unlike at a login change, where it is disposed of. This must
    // come before the reset, which may destroy the reader.
    m_openedReader->returnPreparedPage();
    m_openedReader.reset();
    Q_EMIT changed();
    m_currentArticleID.reset();
}

void AppStateController::notifyCurrentStoreUI()
{
    m_articleStore->notifyOnlyUpdateUI();
    followLabelName();
}

// A category or tag renamed while its list shows: the column's title takes the new name.
void AppStateController::followLabelName()
{
    // The title then belongs to the search or the mark notes, not to the store underneath.
    if (m_searchResult || m_markNoteStore)
        return;
    std::optional<QString> name;
    if (const auto *category = dynamic_cast<const SingleCategoryArticleStore *>(m_articleStore.get())) {
        if (const std::optional<Category> found = CategoryProvider::instance()->get(category->categoryUUID()))
            name = found->name;
    } else if (const auto *tag = dynamic_cast<const SingleTagArticleStore *>(m_articleStore.get())) {
        if (const std::optional<Tag> found = TagProvider::instance()->get(tag->tagUUID()))
            name = found->name;
    }
    // A label that no longer exists leaves the title as it is, and an unchanged name causes no
    // redraw.
    if (!name || *name == m_name)
        return;
    m_name = *name;
    Q_EMIT changed();
}

void AppStateController::reloadCurrentStore()
{
    // The task holds the store: it may be replaced as the current one meanwhile.
    const auto reload = [](std::shared_ptr<ArticleStore> store) -> Task<> { co_await store->reload(); };
    // The lambda captures nothing and takes the store by value, so the coroutine's own frame keeps
    // it. A capture would be gone once this function returns and the lambda with it.
    detachTask(reload(m_articleStore), QStringLiteral("reload of the shown list"));
}
