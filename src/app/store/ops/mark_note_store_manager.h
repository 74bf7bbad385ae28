#pragma once

#include "db/article_db.h"
#include "model/mark_note.h"
#include "store/marknote/mark_note_search_result.h"
#include "store/marknote/mark_note_store_interface.h"
#include "util/task.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AfterCommit;
class Database;

// The one way every change of mark notes takes: the database first, then every registered
// live store (all marks, one article's marks, the mark under the marker menu), then the list
// counters. A failed write changes no store; a write inside a caller's transaction reaches
// the stores only after that transaction committed.
namespace MarkNoteStoreManager {

// Stores are owned by whoever made them; the manager refers to them while registered.
// Registering twice keeps one entry; order of registration is the order of updates.
void registerStore(MarkNoteStoreInterface *store);
void unregisterStore(MarkNoteStoreInterface *store);
QList<MarkNoteStoreInterface *> stores();

// Inserts the row (stamping the note's times and id) and hands the note to every store that
// owns it; false when no row was inserted. A note without its article's link gets the
// article's title fields and link from the article row.
bool createMarkNote(MarkNote note);
// The article was given another title: the marks made in it that stores hold show it.
void followArticleTitle(const QString &articleUUID, const ArticleTitle &title);
// Writes the given note and style; false, and nothing written, with neither or for a mark
// that is gone.
bool updateNote(const QString &uuid, std::optional<QString> note, std::optional<QString> style = std::nullopt);
// The article editor's save: writes the highlight's new text within txn; the stores follow
// in after, which the caller runs once txn committed.
bool updateHTMLText(Database &txn, AfterCommit &after, const QString &uuid, const QString &text);
// Soft-deletes the mark. With cleanArticleContent its highlight is also taken out of the
// article's HTML, in the same transaction, and the reader shows the new content.
Task<> removeByUUID(QString uuid, QString articleUUID, bool cleanArticleContent = false);
// The form inside a caller's transaction (the article editor's save, which rewrites the
// HTML itself): stores and counters follow in after.
void removeByUUID(Database &txn, AfterCommit &after, const QString &uuid, const QString &articleUUID);
// The bulk delete: per article one transaction that takes the marks' highlights out of its
// HTML and deletes its marks. Stores and counters follow every article that committed, also
// when a later one fails (the failure goes on).
Task<bool> deleteByIDs(QList<qint64> ids);
// An article's content was extracted anew: all its marks go; its HTML is left as it is.
// The number of rows changed.
qint64 deleteByArticleUUID(const QString &articleUUID);
// The article's live marks in database order, without article title fields.
QList<MarkNote> getArticleMarkNoteList(const QString &articleUUID, Database *txn = nullptr);
// The candidates of a mark-note search: every live mark, or those of the articles that pass
// the category and tag filter; none without reading marks when no article passes.
QList<MarkNoteSearchResult> search(const ArticleDB::SearchFilter &filter);
// The same marks as plain records, read on db (a worker's own connection) when given.
QList<MarkNote> searchCandidates(const ArticleDB::SearchFilter &filter, Database *db = nullptr);

// Marks by row id with their article's title fields and link, read 20 ids at a time in the
// order given, a batch only when the one before is used up.
class MarkNoteStream
{
public:
    static constexpr int kBatchSize = 20;
    using BatchReader = std::function<QList<MarkNote>(const QList<qint64> &ids)>;

    explicit MarkNoteStream(QList<qint64> ids, BatchReader reader = readBatch);
    // None at the end.
    std::optional<MarkNote> next();
    static QList<MarkNote> readBatch(const QList<qint64> &ids);

private:
    QList<qint64> m_ids;
    BatchReader m_reader;
    qsizetype m_nextId = 0;
    QList<MarkNote> m_batch;
    qsizetype m_inBatch = 0;
};
MarkNoteStream getStreamByIDs(QList<qint64> ids);

// Start-up and login: every store loads its first page (not waited for).
void initLoadWhenStarupOrLogin();
// Logout: every store drops its marks and loads nothing, so no mark of the old account stays
// on screen and nothing reads the database being closed.
void reset();
// After a sync pull: every store reads its rows again within txn (not waited for).
void reload(Database *txn = nullptr);

// Open: the all-marks store registers and loads; login: loads; logout: reset.
void registerSessionParticipant();

} // namespace MarkNoteStoreManager
