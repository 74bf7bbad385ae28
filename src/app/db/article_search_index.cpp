/*
 * Keeps an fts5 index over article with two writers that divide the rows by one stored mark.
 * indexNextBatch fills the index upwards from the mark, and the triggers made by ensure follow
 * changes to rows at or below it. Both take their values from valuesOf, because a contentless
 * table can drop a row only when handed the values it was indexed with. ensure has to run first,
 * since the other functions use its tables.
 */
#include "db/article_search_index.h"

#include "sql/database.h"

namespace {

// Both titles: a search matches the shown one exactly later, and the blank between them makes
// no token.
QString titleOf(const QString &row)
{
    // coalesce keeps a NULL title from making the whole concatenation NULL: with no title and
    // customTitle 'B' the result is ' B'.
    return QStringLiteral("coalesce(%1.title, '') || ' ' || coalesce(%1.customTitle, '')").arg(row);
}

QString valuesOf(const QString &row)
{
    return titleOf(row) + QStringLiteral(", %1.summary, %1.contextText").arg(row);
}

// A subquery read each time a trigger fires, so the triggers need no rebuilding when the mark
// moves.
const QString kMark = QStringLiteral("(SELECT builtUpTo FROM article_search_progress)");

} // namespace

void ArticleSearchIndex::ensure(Database &db)
{
    // Contentless: the text is already in article; a deletion hands the old values back.
    db.execute(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS article_search USING fts5("
                              "title, summary, content, content='', detail=column, tokenize='lq_bigram')"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS article_search_progress (builtUpTo INTEGER NOT NULL)"));
    db.execute(QStringLiteral("INSERT INTO article_search_progress (builtUpTo) "
                              "SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM article_search_progress)"));
    const QString insertNew = QStringLiteral("INSERT INTO article_search (rowid, title, summary, content) VALUES (new.id, ")
                              + valuesOf(QStringLiteral("new")) + QStringLiteral(");");
    const QString deleteOld = QStringLiteral("INSERT INTO article_search (article_search, rowid, title, summary, content) "
                                             "VALUES ('delete', old.id, ")
                              + valuesOf(QStringLiteral("old")) + QStringLiteral(");");
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS article_search_insert AFTER INSERT ON article "
                              "WHEN new.id <= ") + kMark + QStringLiteral(" BEGIN ") + insertNew + QStringLiteral(" END"));
    // The order matters: the old values have to leave the index before the new ones go in.
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS article_search_update "
                              "AFTER UPDATE OF title, customTitle, summary, contextText ON article "
                              "WHEN old.id <= ") + kMark + QStringLiteral(" BEGIN ") + deleteOld + insertNew + QStringLiteral(" END"));
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS article_search_delete AFTER DELETE ON article "
                              "WHEN old.id <= ") + kMark + QStringLiteral(" BEGIN ") + deleteOld + QStringLiteral(" END"));
}

qint64 ArticleSearchIndex::builtUpTo(Database &db)
{
    return db.scalar(QStringLiteral("SELECT builtUpTo FROM article_search_progress")).toLongLong();
}

bool ArticleSearchIndex::indexNextBatch(Database &db, int batchSize)
{
    return db.transaction([&](Database &txn) {
        const qint64 mark = builtUpTo(txn);
        if (mark == kComplete)
            return true;
        // The limit sits in the inner query so that max sees only the next batch. With ids 3, 7
        // and 9, a mark of 0 and a batchSize of 2, last is 7 and the next call takes 9. batchSize
        // has to be above 0, as an empty result means nothing is left.
        const QVariant last = txn.scalar(QStringLiteral("SELECT max(id) FROM (SELECT id FROM article WHERE id > ?1 ORDER BY id LIMIT ?2)"),
                                         {mark, batchSize});
        if (last.isNull()) {
            txn.execute(QStringLiteral("UPDATE article_search_progress SET builtUpTo = ?1"), {kComplete});
            return true;
        }
        txn.execute(QStringLiteral("INSERT INTO article_search (rowid, title, summary, content) SELECT a.id, ")
                        + valuesOf(QStringLiteral("a")) + QStringLiteral(" FROM article a WHERE a.id > ?1 AND a.id <= ?2"),
                    {mark, last});
        txn.execute(QStringLiteral("UPDATE article_search_progress SET builtUpTo = ?1"), {last});
        // False even when this batch took the last rows: the next call finds none and sets
        // kComplete.
        return false;
    });
}

void ArticleSearchIndex::reset(Database &db)
{
    db.transaction([](Database &txn) {
        txn.execute(QStringLiteral("INSERT INTO article_search (article_search) VALUES ('delete-all')"));
        // Set back together with the emptying, or the triggers would send deletes for rows the
        // index no longer holds.
        txn.execute(QStringLiteral("UPDATE article_search_progress SET builtUpTo = 0"));
    });
}
