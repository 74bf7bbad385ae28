/*
 * Creates, edits, deletes and searches mark notes, and keeps the registered in-memory stores in
 * step with the database. A write goes to the database first and reaches the stores only when it
 * changed something; inside a transaction the store update is queued on an AfterCommit. Deleting
 * marks can also rewrite the article's html, in the same commit as the marks. Stores take part
 * only between registerStore and unregisterStore, and the session hooks load them on open and
 * login and clear them on logout.
 */
#include "store/ops/mark_note_store_manager.h"

#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "html/mark_highlights.h"
#include "session/session_participants.h"
#include "sql/in_clause.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/list_metadata_manager.h"
#include "store/marknote/mark_note_store.h"
#include "store/ops/after_commit.h"
#include "util/clock.h"
#include "util/detached_task.h"
#include "util/logger.h"

namespace {

const NamedLogger &logger()
{
    static const NamedLogger kLogger(QStringLiteral("MarkNoteStoreManager"));
    return kLogger;
}

// The list holds plain pointers and owns nothing, so a store has to unregister before it is
// destroyed. The functions here loop over this very list, so a store must not register or
// unregister from inside a call it receives from them.
QList<MarkNoteStoreInterface *> &registered()
{
    static QList<MarkNoteStoreInterface *> stores;
    return stores;
}

QString describe(const MarkNoteStoreInterface *store)
{
    // The closing parenthesis ends the one opened by the log messages in registerStore and
    // unregisterStore.
    return store->name() + u'#' + QString::number(quintptr(store), 16) + u')';
}

// Every list store carries the content operation; the current one also keeps its own rows.
ArticleOperatorEditing &contentEditor()
{
    return *AppStateController::instance()->articleStore();
}

const ArticleContentUpdate kEditedContent{.edited = true, .refreshReaderContent = true};

// A field that is not given stays as it is on the mark, while the update time is set in any case.
// The time should be the one written to the row, so that stores and database agree.
MarkNoteUpdater makeUpdater(std::optional<QString> note, std::optional<QString> style, std::optional<QString> text, qint64 time)
{
    return [note, style, text, time](MarkNote &m) {
        if (note)
            m.note = *note;
        if (style)
            m.style = *style;
        if (text)
            m.text = *text;
        m.fNoteUpdatedAt = time;
    };
}

// More than one store may hold the same mark, so the loop does not stop at the first match.
void applyUpdate(const QString &uuid, const MarkNoteUpdater &updater)
{
    for (MarkNoteStoreInterface *store : registered()) {
        if (store->containsMarkNote(uuid))
            store->update(uuid, updater);
    }
}

// Each store notifies once, when it dropped at least one of the marks.
void notifyDeletions(const QStringList &uuids)
{
    for (MarkNoteStoreInterface *store : registered()) {
        bool removed = false;
        // remove must stand left of the ||, or the first removed mark would keep the others from
        // being removed. The false holds back the store's own notification in favour of the single
        // one below.
        for (const QString &uuid : uuids)
            removed = store->remove(uuid, false) || removed;
        if (removed)
            store->notifyListeners();
    }
}

// Flattens the uuids of all articles so that each store is notified at most once, while the list
// counters get them grouped by article. It belongs after the commit, because it changes live state
// that no rollback would undo.
void afterDeleted(const QMap<QString, QStringList> &byArticle)
{
    QStringList all;
    for (const QStringList &uuids : byArticle)
        all += uuids;
    notifyDeletions(all);
    ListMetadataManager::onMarkNotesDeleted(byArticle);
}

} // namespace

void MarkNoteStoreManager::registerStore(MarkNoteStoreInterface *store)
{
    logger().d(QStringLiteral("MarkNoteStoreManager.register(") + describe(store));
    // A store registered twice would otherwise receive every change twice.
    if (!registered().contains(store))
        registered().append(store);
}

void MarkNoteStoreManager::unregisterStore(MarkNoteStoreInterface *store)
{
    logger().d(QStringLiteral("MarkNoteStoreManager.unregister(") + describe(store));
    registered().removeAll(store);
}

QList<MarkNoteStoreInterface *> MarkNoteStoreManager::stores()
{
    // Returns a copy, so a caller can go through it while the registry changes.
    return registered();
}

void MarkNoteStoreManager::followArticleTitle(const QString &articleUUID, const ArticleTitle &title)
{
    for (MarkNoteStoreInterface *store : registered()) {
        for (const MarkNotePtr &note : store->list()) {
            if (note->articleUUID == articleUUID)
                store->update(note->uuid, [title](MarkNote &m) { m.fillArticleTitleFrom(title); });
        }
    }
}

// Writes the row first; when that gives no valid id, no store hears of the mark.
bool MarkNoteStoreManager::createMarkNote(MarkNote note)
{
    const qint64 id = MarkNoteDB::create(note);
    if (id <= 0)
        return false;
    note.id = id;
    // The stores show the article's title with the mark, as a joined read would give it.
    if (!note.link) {
        // When the article is not found, the mark is still shown, just without title and link.
        if (const std::optional<Article> article = ArticleDB::getOneBy({.uuid = note.articleUUID})) {
            note.fillArticleTitleFrom(*article);
            note.link = article->link;
        }
    }
    // The stores that own the mark all receive the same object, not a copy each.
    const auto shared = std::make_shared<MarkNote>(std::move(note));
    for (MarkNoteStoreInterface *store : registered()) {
        if (store->own(*shared))
            store->insert(shared);
    }
    ListMetadataManager::onMarkNoteCreated(shared->articleUUID);
    return true;
}

// Runs without a transaction of its own caller, so the stores are updated at once. False means no
// row changed and the stores were left alone.
bool MarkNoteStoreManager::updateNote(const QString &uuid, std::optional<QString> note, std::optional<QString> style)
{
    const qint64 now = Clock::nowMs();
    if (MarkNoteDB::update(uuid, note, style, now) <= 0)
        return false;
    applyUpdate(uuid, makeUpdater(std::move(note), std::move(style), std::nullopt, now));
    return true;
}

// Works inside the caller's transaction. The stores change only when the caller runs the queue
// after its commit; if no row changed, nothing is queued.
bool MarkNoteStoreManager::updateHTMLText(Database &txn, AfterCommit &after, const QString &uuid, const QString &text)
{
    const qint64 now = Clock::nowMs();
    if (MarkNoteDB::updateHTMLText(uuid, text, now, &txn) <= 0)
        return false;
    const MarkNoteUpdater updater = makeUpdater(std::nullopt, std::nullopt, text, now);
    after.addSync([uuid, updater] { applyUpdate(uuid, updater); });
    return true;
}

// Deletes one mark and, on request, first takes it out of the article's html. Without
// cleanArticleContent, or when the article is not found, only the mark itself goes.
Task<> MarkNoteStoreManager::removeByUUID(QString uuid, QString articleUUID, bool cleanArticleContent)
{
    const std::optional<Article> article =
        cleanArticleContent ? ArticleDB::getOneBy({.uuid = articleUUID}) : std::optional<Article>();
    AfterCommit after;
    SessionDb::transaction([&](Database &txn) {
        if (article) {
            const QString html = MarkHighlights::unwrap(article->parsedContent.value_or(QString()), uuid);
            // Shares the transaction with the removal below, so the html and the mark row change
            // together or not at all.
            contentEditor().updateContent(txn, after, *article->id, html, Clock::nowMs(), kEditedContent);
        }
        removeByUUID(txn, after, uuid, articleUUID);
    });
    co_await after.run();
}

// The form for callers that already have a transaction open; they must run the queue after the
// commit. A mark that was not there queues nothing, so no counter moves for it.
void MarkNoteStoreManager::removeByUUID(Database &txn, AfterCommit &after, const QString &uuid, const QString &articleUUID)
{
    if (MarkNoteDB::remove(uuid, &txn) <= 0)
        return;
    after.addSync([byArticle = QMap<QString, QStringList>{{articleUUID, {uuid}}}] { afterDeleted(byArticle); });
}

// Goes article by article, with one transaction each, so a failure keeps the articles already
// done. If the third of five throws, the first two stay deleted, the stores and counters are told
// about exactly those two, and the exception goes on to the caller.
Task<bool> MarkNoteStoreManager::deleteByIDs(QList<qint64> ids)
{
    const QMap<QString, QStringList> byArticle = MarkNoteDB::getUUIDMapForDelete(ids);
    QMap<QString, QStringList> committed;
    try {
        for (auto entry = byArticle.cbegin(); entry != byArticle.cend(); ++entry) {
            const QString &articleUUID = entry.key();
            const QStringList &uuids = entry.value();
            const std::optional<Article> article = ArticleDB::getOneBy({.uuid = articleUUID});
            AfterCommit after;
            SessionDb::transaction([&](Database &txn) {
                if (article) {
                    const QString html = MarkHighlights::unwrapAll(article->parsedContent.value_or(QString()), uuids);
                    contentEditor().updateContent(txn, after, *article->id, html, Clock::nowMs(), kEditedContent);
                }
                MarkNoteDB::deleteByUUIDs(uuids, &txn);
            });
            // Recorded before the queue runs: the rows are gone by now, so the stores must drop
            // these marks even if a queued step throws.
            committed.insert(articleUUID, uuids);
            co_await after.run();
        }
    } catch (...) {
        // A catch block cannot contain co_await, which works here because afterDeleted is
        // synchronous.
        afterDeleted(committed);
        throw;
    }
    afterDeleted(committed);
    co_return true;
}

qint64 MarkNoteStoreManager::deleteByArticleUUID(const QString &articleUUID)
{
    const qint64 changed = MarkNoteDB::deleteByArticleUUID(articleUUID);
    // Zero or a negative result goes back unchanged and the stores keep their marks.
    if (changed <= 0)
        return changed;
    for (MarkNoteStoreInterface *store : registered())
        store->removeArticle(articleUUID);
    ListMetadataManager::onMarkNoteDeletedByArticle(articleUUID);
    return changed;
}

QList<MarkNote> MarkNoteStoreManager::getArticleMarkNoteList(const QString &articleUUID, Database *txn)
{
    return MarkNoteDB::list(QStringLiteral("articleUUID = ? AND deletedAt is NULL"), {articleUUID}, {}, txn);
}

QList<MarkNote> MarkNoteStoreManager::searchCandidates(const ArticleDB::SearchFilter &filter, Database *db)
{
    // An empty category list counts as no filter, just like an unset one.
    const bool filtered = filter.includeUncategorized || filter.includeUntagged
                          || (filter.categories && !filter.categories->isEmpty()) || !filter.tags.isEmpty();
    const MarkNoteDB::ListOptions options{.includeArticleTitle = true};
    // Without a filter the marks are read directly, sparing the detour over the uuids of the
    // articles.
    if (!filtered)
        return MarkNoteDB::list(QStringLiteral("m.deletedAt IS null"), {}, options, db);
    QList<MarkNote> marks;
    const QStringList articles = ArticleDB::getUUIDListForSearch(filter, db);
    // The results are joined batch by batch, so an order over the whole result would need its own
    // sort.
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(articles)))
        marks += MarkNoteDB::list(QStringLiteral("m.deletedAt IS null AND m.articleUUID IN (") + batch.clause + u')', batch.values,
                                  options, db);
    return marks;
}

QList<MarkNoteSearchResult> MarkNoteStoreManager::search(const ArticleDB::SearchFilter &filter)
{
    QList<MarkNoteSearchResult> results;
    // Taken by non-const reference so that each mark can be moved out of the temporary list
    // instead of copied.
    for (MarkNote &mark : searchCandidates(filter))
        results.append(MarkNoteSearchResult{.markNote = std::move(mark)});
    return results;
}

MarkNoteStoreManager::MarkNoteStream::MarkNoteStream(QList<qint64> ids, BatchReader reader)
    : m_ids(std::move(ids)), m_reader(std::move(reader))
{
}

// Hands out the marks one at a time and reads the next batch only when the current one is used up,
// so at most one batch is held in memory.
std::optional<MarkNote> MarkNoteStoreManager::MarkNoteStream::next()
{
    // A loop rather than a single check: a batch whose marks no longer exist comes back empty, and
    // the stream must go on to the next one instead of ending early.
    while (m_inBatch >= m_batch.size()) {
        if (m_nextId >= m_ids.size())
            return std::nullopt;
        m_batch = m_reader(m_ids.mid(m_nextId, kBatchSize));
        // Moves on by the ids asked for, not by the marks received, so missing marks do not shift
        // the following batches. It may pass the end after a short last batch, which the check
        // above allows for.
        m_nextId += kBatchSize;
        m_inBatch = 0;
    }
    return m_batch.at(m_inBatch++);
}

QList<MarkNote> MarkNoteStoreManager::MarkNoteStream::readBatch(const QList<qint64> &ids)
{
    return MarkNoteDB::list(QStringLiteral("m.id IN (") + buildInClause(int(ids.size())) + u')', toVariantList(ids),
                            {.includeArticleTitle = true});
}

MarkNoteStoreManager::MarkNoteStream MarkNoteStoreManager::getStreamByIDs(QList<qint64> ids)
{
    return MarkNoteStream(std::move(ids));
}

// Starts the loads without waiting for them, so the stores may still be empty when this returns.
// The text names each load for the detached task.
void MarkNoteStoreManager::initLoadWhenStarupOrLogin()
{
    for (MarkNoteStoreInterface *store : registered())
        detachTask(store->loadMore(true), QStringLiteral("mark notes: first load of ") + store->name());
}

void MarkNoteStoreManager::reset()
{
    for (MarkNoteStoreInterface *store : registered())
        store->clear();
}

void MarkNoteStoreManager::reload(Database *txn)
{
    for (MarkNoteStoreInterface *store : registered())
        detachTask(store->reload(txn), QStringLiteral("mark notes: reload of ") + store->name());
}

void MarkNoteStoreManager::registerSessionParticipant()
{
    SessionParticipants::set(SessionSlot::MarkNotes,
                             {.open = SessionHooks::sync([](const SessionContext &) {
                                  // The result is not used; the call comes first so that the store
                                  // exists before the load goes over the registered stores.
                                  MarkNoteStore::instance();
                                  initLoadWhenStarupOrLogin();
                              }),
                              .login = SessionHooks::sync([](const SessionContext &) { initLoadWhenStarupOrLogin(); }),
                              .logout = SessionHooks::sync([](const SessionContext &) { reset(); })});
}
