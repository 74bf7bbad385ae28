/*
 * Builds the full-text index in one background job that works through small batches until the
 * index is complete or a shared flag asks it to end. The session hooks start it on open and login
 * and stop it on logout. Each start first waits for the previous job, then replaces both the flag
 * and the future.
 */
#include "store/search/search_index_builder.h"

#include "db/article_search_index.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "store/search/search_workers.h"
#include "sql/database.h"
#include "util/logger.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent>

namespace {

// The flag is read only between batches, so a stop takes effect once the current batch is done. A
// std::exception ends the job with a log line and does not reach the future, so waiting coroutines
// see a normal finish.
void build(const QString &path, std::shared_ptr<std::atomic_bool> stop)
{
    const NamedLogger log(QStringLiteral("SearchIndexBuilder"));
    try {
        std::unique_ptr<Database> db = Database::openRaw(path);
        QElapsedTimer timer;
        timer.start();
        int batches = 0;
        while (!stop->load()) {
            if (ArticleSearchIndex::indexNextBatch(*db, SearchIndexBuilder::kBatchSize)) {
                if (batches > 0)
                    log.d(QStringLiteral("index complete after %1 batches, %2 ms").arg(batches).arg(timer.elapsed()));
                return;
            }
            ++batches;
            // Room between batches for the program's own writes.
            QThread::msleep(1);
        }
    } catch (const std::exception &e) {
        log.d(QStringLiteral("indexing stopped: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

SearchIndexBuilder &SearchIndexBuilder::instance()
{
    static SearchIndexBuilder builder;
    return builder;
}

void SearchIndexBuilder::registerSessionParticipant()
{
    // The path is read when the hook runs, not at registration, so each start gets the database of
    // the session then open.
    const SessionHook begin = [](SessionContext) -> Task<> { co_await SearchIndexBuilder::instance().start(SessionDb::handle().path()); };
    const SessionHook end = [](SessionContext) -> Task<> { co_await SearchIndexBuilder::instance().stop(); };
    SessionParticipants::set(SessionSlot::SearchIndex, SessionHooks{.open = begin, .login = begin, .logout = end});
}

Task<> SearchIndexBuilder::start(QString databasePath)
{
    co_await stop();
    // A database of a newer build is opened as it is: it may have no index of ours.
    try {
        if (ArticleSearchIndex::builtUpTo(SessionDb::handle()) == ArticleSearchIndex::kComplete)
            co_return;
    } catch (const DbError &e) {
        NamedLogger(QStringLiteral("SearchIndexBuilder")).d(QStringLiteral("no index: ") + e.message());
        co_return;
    }
    // Each job needs a fresh flag: the one stop() has set stays true, and a job given it would end
    // before its first batch.
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_running = QtConcurrent::run(&SearchWorkers::buildPool(), &build, databasePath, m_stop);
}

void SearchIndexBuilder::requestStop()
{
    if (m_stop)
        m_stop->store(true);
}

Task<> SearchIndexBuilder::stop()
{
    requestStop();
    co_await waitFinished();
}

Task<> SearchIndexBuilder::waitFinished()
{
    if (!m_running.isFinished()) {
        // The local copy shares the job's state and stays valid if m_running is assigned another
        // future while this coroutine is suspended.
        QFuture<void> running = m_running;
        co_await running;
    }
}
