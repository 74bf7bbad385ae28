#pragma once

#include "sql/row.h"
#include "model/sync_record.h"

#include <QString>

// One stored search text. updatedAt equals createdAt: the store never changes it.
struct SearchHistory {
    QString name;
    qint64 createdAt = kZeroDateTime;
    qint64 updatedAt = kZeroDateTime;

    static SearchHistory searchHistoryModelFromJson(const Row &row);
};
