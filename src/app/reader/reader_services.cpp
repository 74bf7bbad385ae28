/*
 * Carries out the reader's requests by passing them to the article store, the databases, the
 * start-up settings and the local server. Progress, read marks and edited content are written in
 * coroutines, while the lookups by id are plain calls that answer at once. The methods that need
 * the server's port or addresses first go through waitForServer.
 */
#include "reader/reader_services.h"

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "prefs/startup_settings.h"
#include "reader/reader_page_file.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/ops/article_operator_groups.h"
#include "store/web_server/local_web_server.h"

#include <QCoroSignal>

namespace {

// The reader's own read-later holder: its lock serialises the reader's mark-as-read calls.
ArticleOperatorReadLater &readLater()
{
    // Built at first use and kept, because a holder made for each call would bring its own lock
    // and serialise nothing.
    static ArticleOperatorReadLater holder;
    return holder;
}

// Goes straight on when the server already serves. That check has to come first: a signal sent
// before the wait began would not wake it.
Task<> waitForServer()
{
    LocalWebServer *server = LocalWebServer::instance();
    if (!server->isServing())
        co_await qCoro(server, &LocalWebServer::serving);
}

} // namespace

StoredReaderServices *StoredReaderServices::instance()
{
    static StoredReaderServices services;
    return &services;
}

Task<> StoredReaderServices::updateRead(qint64 id, double progress)
{
    // Whichever list is shown, the operation brings every holder of the article along.
    const std::shared_ptr<ArticleStore> store = AppStateController::instance()->articleStoreShared();
    // The local shared pointer lives in the coroutine's frame, so the store outlasts the wait even
    // if the controller lets go of it meanwhile.
    co_await store->updateRead(id, progress);
}

Task<> StoredReaderServices::markAsRead(qint64 id, double progress)
{
    co_await readLater().markAsRead(id, progress);
}

Task<bool> StoredReaderServices::saveEditedContent(qint64 id, QString html, QString text, qint64 time)
{
    const std::shared_ptr<ArticleStore> store = AppStateController::instance()->articleStoreShared();
    ArticleContentUpdate update;
    update.contentText = std::move(text);
    update.edited = true;
    update.refreshReaderContent = false;
    const ArticleUpdater updater = co_await store->updateContent(id, std::move(html), time, update);
    // An empty updater counts as "not changed" and gives false.
    co_return bool(updater);
}

QString StoredReaderServices::summaryOf(qint64 id)
{
    return ArticleDB::getSummaryByID(id);
}

QStringList StoredReaderServices::markUUIDsWithNote(const QString &articleUUID)
{
    return MarkNoteDB::getMarkUUIDListHasNote(articleUUID);
}

// None has two meanings here: no article has this id, or the article has no parsed content.
std::optional<QString> StoredReaderServices::contentOf(qint64 id)
{
    const std::optional<Article> article = ArticleDB::getOneBy({.id = id});
    return article ? article->parsedContent : std::nullopt;
}

void StoredReaderServices::setLatestReadArticle(qint64 id, bool keepReading, double progress)
{
    StartupSettings::setLatestReadArticle(id, keepReading, progress);
}

Task<QString> StoredReaderServices::imageServeAddr()
{
    co_await waitForServer();
    co_return LocalWebServer::instance()->imageServeAddr();
}

Task<QString> StoredReaderServices::readerPage()
{
    co_await waitForServer();
    // The port is read only after the wait, since the page is built around it.
    co_return ReaderPageFile::build(LocalWebServer::instance()->port());
}

Task<QString> StoredReaderServices::fontServeAddr()
{
    co_await waitForServer();
    co_return LocalWebServer::instance()->fontServeAddr();
}
