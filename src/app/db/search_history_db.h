#pragma once

#include "model/search_history.h"

#include <QList>

// The table search_history; its rows are deleted for real.
namespace SearchHistoryDB {
// Sets createdAt and updatedAt to now and inserts; returns the new row id.
qint64 create(SearchHistory &history);
// Every row of that name; rows deleted.
qint64 remove(const QString &name);
// Newest first; of two stored in the same millisecond, the later insert first.
QList<SearchHistory> list();
} // namespace SearchHistoryDB
