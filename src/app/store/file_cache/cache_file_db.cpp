#include "store/file_cache/cache_file_db.h"

#include "sql/database.h"
#include "sql/in_clause.h"
#include "db/session_database.h"
#include "store/file_cache/file_cache_errors.h"

#include <sqlite3.h>

namespace {
const QString kColumns = QStringLiteral(
    "id, uuid, originalURL, localPath, uploadState, uploadStateChangedAt, kind, ext, size, createdAt, touchedAt");
} // namespace

qint64 CacheFileDB::create(CacheFile &file)
{
    const qint64 id = SessionDb::transaction([&file](Database &db) {
        return db.insert(QStringLiteral("INSERT INTO cache_file (uuid, originalURL, localPath, uploadState, uploadStateChangedAt, "
                                        "size, kind, ext, touchedAt, createdAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {file.uuid, file.originalURL, file.localPath, int(file.uploadState), file.uploadStateChangedAt,
                          file.size, int(file.kind), file.ext, file.touchedAt, file.createdAt});
    });
    if (id <= 0)
        throw CacheFileCreationException(file.originalURL);
    file.id = id;
    return id;
}

std::optional<CacheFile> CacheFileDB::getOneByLink(const QString &url)
{
    const std::optional<Row> row = SessionDb::handle().selectOne(
        QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM cache_file WHERE originalURL = ? LIMIT 1"), {url});
    if (!row)
        return std::nullopt;
    return CacheFile::fromRow(*row);
}

qint64 CacheFileDB::updateTouchedTime(qint64 touchedAt, const QString &uuid)
{
    return SessionDb::transaction([&](Database &db) {
        return db.execute(QStringLiteral("UPDATE cache_file SET touchedAt = ? WHERE uuid = ?"), {touchedAt, uuid});
    });
}

QList<CacheFile> CacheFileDB::getList(CacheFileUploadState first, CacheFileUploadState second)
{
    const QList<Row> rows = SessionDb::handle().select(
        QStringLiteral("SELECT ") + kColumns
            + QStringLiteral(" FROM cache_file WHERE uploadState IN (?, ?) ORDER BY touchedAt ASC LIMIT ?"),
        {int(first), int(second), kListLimit});
    QList<CacheFile> files;
    files.reserve(rows.size());
    for (const Row &row : rows)
        files.append(CacheFile::fromRow(row));
    return files;
}

qint64 CacheFileDB::deleteByIds(const QList<qint64> &ids)
{
    return SessionDb::transaction([&ids](Database &db) {
        qint64 deleted = 0;
        for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids)))
            deleted += db.execute(QStringLiteral("DELETE FROM cache_file WHERE id IN (") + batch.clause + u')', batch.values);
        return deleted;
    });
}

CacheFileStats CacheFileDB::countCacheSize()
{
    const QList<Row> rows = SessionDb::handle().select(
        QStringLiteral("SELECT uploadState, SUM(size) AS total FROM cache_file GROUP BY uploadState"));
    CacheFileStats stats;
    for (const Row &row : rows) {
        const qint64 state = row.toInt(QStringLiteral("uploadState"), -1);
        if (state >= 0 && state < qint64(stats.totals.size()))
            stats.totals[size_t(state)] = row.toInt(QStringLiteral("total"));
    }
    return stats;
}

bool CacheFileDB::isUniqueViolation(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    return dbError && (dbError->code() & 0xff) == SQLITE_CONSTRAINT
        && dbError->message().contains(QLatin1String("UNIQUE constraint failed"));
}
