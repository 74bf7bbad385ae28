#include "store/lists/app_state_controller.h"

#include "session/session_participants.h"
#include "store/providers/category_provider.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/list_metadata_manager.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/store_list_id.h"
#include "store/providers/tag_provider.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "prefs/list_settings.h"

namespace {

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
    SessionParticipants::set(SessionSlot::ListStore,
                             {.open = [](const SessionContext &) { return instance()->init(); },
                              .login = [](const SessionContext &) { return instance()->resetForNewLogin(); },
                              .logout = SessionHooks::sync([](const SessionContext &) { instance()->articleStore()->reset(); })});
}

void AppStateController::setArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon)
{
    m_articleStore = std::move(store);
    m_name = name;
    m_icon = icon;
    m_searchResult.reset();
    Q_EMIT changed();
}

void AppStateController::setArticleSearchResult(std::shared_ptr<ArticleSearchResultView> result)
{
    m_searchResult = std::move(result);
    Q_EMIT changed();
}

void AppStateController::setOpenedReader(std::shared_ptr<OpenedArticleReader> reader)
{
    m_openedReader = std::move(reader);
    Q_EMIT changed();
}

Task<> AppStateController::init()
{
    co_await setArticleStoreToDefault();
}

Task<> AppStateController::setArticleStoreToDefault()
{
    const std::optional<ShownList> named = resolveStartList(StoreListID::tryParse(ListSettings::defaultList.get()));
    const ShownList shown = named ? *named : builtInList(ArticleListMeta::Default());
    co_await shown.store->loadMore(true);
    setArticleStore(shown.store, shown.name, shown.icon);
}

Task<> AppStateController::resetForNewLogin()
{
    setOpenedReader(nullptr);
    co_await setArticleStoreToDefault();
}

void AppStateController::maySendUpdateEventToReader(qint64 id, const ReaderArticleUpdateEvent &event)
{
    if (m_openedReader && m_openedReader->shownArticleID() == id)
        m_openedReader->handleReaderArticleEvent(event);
}

Task<> AppStateController::mayUpdateArticleSearchResultUI(qint64 id, ArticleUpdater updater)
{
    // Held here: the result may be replaced while it works.
    const std::shared_ptr<ArticleSearchResultView> result = m_searchResult;
    if (result)
        co_await result->updateObjectByID(id, std::move(updater));
}

void AppStateController::mayRemoveReaderArticle(qint64 id)
{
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
    if (!m_openedReader || m_openedReader->shownArticleID() != id)
        return;
    Logger::d(QStringLiteral("close reader[") + QString::number(id) + u']');
    m_openedReader->returnPreparedPage();
    m_openedReader.reset();
    Q_EMIT changed();
    m_currentArticleID.reset();
}

void AppStateController::notifyCurrentStoreUI()
{
    m_articleStore->notifyOnlyUpdateUI();
}

void AppStateController::reloadCurrentStore()
{
    // The task holds the store: it may be replaced as the current one meanwhile.
    const auto reload = [](std::shared_ptr<ArticleStore> store) -> Task<> { co_await store->reload(); };
    detachTask(reload(m_articleStore), QStringLiteral("reload of the shown list"));
}
