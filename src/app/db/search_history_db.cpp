#include "db/search_history_db.h"

#include "db/session_database.h"
#include "sql/sql_write.h"
#include "util/clock.h"

qint64 SearchHistoryDB::create(SearchHistory &h)
{
    Database &db = SessionDb::handle();
    h.createdAt = h.updatedAt = Clock::nowMs();
    return SqlWrite::insert(db, QStringLiteral("search_history"), {
        {QStringLiteral("name"), h.name},
        {QStringLiteral("createdAt"), h.createdAt},
        {QStringLiteral("updatedAt"), h.updatedAt},
    });
}

qint64 SearchHistoryDB::remove(const QString &name)
{
    return SessionDb::handle().execute(QStringLiteral("DELETE FROM search_history WHERE name = ?"), {name});
}

QList<SearchHistory> SearchHistoryDB::list()
{
    QList<SearchHistory> out;
    for (const Row &row : SessionDb::handle().select(QStringLiteral("SELECT * FROM search_history ORDER BY updatedAt DESC, id DESC")))
        out.append(SearchHistory::searchHistoryModelFromJson(row));
    return out;
}
