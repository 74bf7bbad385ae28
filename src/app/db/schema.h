#pragma once

#include "sql/database.h"

#include <QStringList>

// The tables of the session database as a new file receives them, and the open options
// that every session open uses.
namespace SessionSchema {

inline constexpr int kVersion = 19;

// Each table's statements in the order they run: the table first, then its indexes or
// first rows.
enum class Table {
    TipHistory,
    Article,
    ClipboardHistory,
    Category,
    Tag,
    MarkNote,
    SearchHistory,
    ReaderTheme,
    CacheFile,
    CloudFile,
    SyncState,
};
const QStringList &createTableSQL(Table table);

// The creation callback for a file at version 0: every table of the current version.
void createAll(Database &db, int version);

// Indexes that the list queries and counters need on a large library, beyond the tables'
// own: created on every open when missing, so files of any history get them and files
// without them stay readable everywhere; those of earlier builds and any ANALYZE
// statistics are dropped.
const QStringList &queryIndexNames();
void ensureQueryIndexes(Database &db);

// Version, creation callback, the upgrade ladder (db/migration.h) and the query indexes.
Database::Schema options();

} // namespace SessionSchema
