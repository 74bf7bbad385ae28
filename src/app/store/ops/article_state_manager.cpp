/*
 * Passes one article change on to the live copies, either at once or queued on an AfterCommit. The
 * second form only wraps the first, so both reach the same views in the same order.
 */
#include "store/ops/article_state_manager.h"

#include "store/ops/after_commit.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"

Task<> ArticleStateManager::updateStoreState(qint64 id, ReaderArticleUpdateEvent event, bool inList, ArticleUpdater updater)
{
    AppStateController *app = AppStateController::instance();
    // Held for the whole step: the shown list may be replaced meanwhile.
    const std::shared_ptr<ArticleStore> store = app->articleStoreShared();
    if (inList)
        co_await store->updateList(id, nullptr, updater); // after the commit: no transaction is open
    else
        store->updateObjectByID(id, updater);
    // Awaited before the reader and the playlist are told, so those two come last.
    co_await app->mayUpdateArticleSearchResultUI(id, updater);
    app->maySendUpdateEventToReader(id, event);
    if (TTSPlaylist *playlist = TTSPlaylist::instance())
        playlist->mayUpdateArticle(id);
}

void ArticleStateManager::updateStoreStateAfterCommit(AfterCommit &after, qint64 id, ReaderArticleUpdateEvent event,
                                                      bool inList, ArticleUpdater updater)
{
    // The lambda copies its captures into the call, and the coroutine keeps its own parameters
    // while it is suspended.
    after.add([id, event = std::move(event), inList, updater = std::move(updater)]() {
        return updateStoreState(id, event, inList, updater);
    });
}
