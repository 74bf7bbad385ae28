#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/sync_record.h"

#include <QString>

// A user category of favourited articles. count is local and never synchronised.
struct Category {
    std::optional<qint64> id;
    QString uuid;
    QString name;
    qint64 nameUpdatedAt = kZeroDateTime;
    qint64 sortIndex = 0;
    qint64 sortIndexUpdatedAt = kZeroDateTime;
    qint64 count = 0;
    qint64 color = 0; // ARGB
    qint64 colorUpdatedAt = kZeroDateTime;
    int syncState = 2;
    qint64 syncStateChangedAt = kZeroDateTime;
    qint64 createdAt = kZeroDateTime;
    std::optional<qint64> deletedAt;

    // 13 columns: id, uuid, name, nameUpdatedAt, count, sortIndex, sortIndexUpdatedAt, color,
    // colorUpdatedAt, syncState, syncStateChangedAt, createdAt, deletedAt.
    RowMap toMap() const;
    static Category categoryModelFromJson(const Row &row);

    // Every key is required: "n", "nua", "c", "cua", "si", "siua".
    void decodeFromPullResult(const QJsonObject &r);
    SyncableUpdater<Category> getUpdates(const Category &local) const;
    RowMap getInsertValues() const { return toMap(); }
};
