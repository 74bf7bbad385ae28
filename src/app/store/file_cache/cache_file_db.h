#pragma once

#include "store/file_cache/cache_file.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// The cache_file table of the session database. Every call fails with DbError while no
// database is open.
namespace CacheFileDB {

inline constexpr int kListLimit = 50;

// Inserts the row and sets file.id. A second row for the same originalURL fails on the
// unique index (DbError); an insert that yields no row id throws CacheFileCreationException.
qint64 create(CacheFile &file);
std::optional<CacheFile> getOneByLink(const QString &url);
qint64 updateTouchedTime(qint64 touchedAt, const QString &uuid);
// Up to kListLimit rows in either state, least recently used first.
QList<CacheFile> getList(CacheFileUploadState first, CacheFileUploadState second);
qint64 deleteByIds(const QList<qint64> &ids);
CacheFileStats countCacheSize();

// A failure because the address already has a row.
bool isUniqueViolation(const std::exception &error);

} // namespace CacheFileDB
