#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/sync_record.h"

#include <QString>

// A tag. Its only synchronised field is the name, so it has no per-field stamps.
struct Tag {
    std::optional<qint64> id;
    QString uuid;
    QString name;
    int syncState = 2;
    qint64 syncStateChangedAt = kZeroDateTime;
    qint64 createdAt = kZeroDateTime;
    std::optional<qint64> deletedAt;
    QString shortPinYin; // sort key of the tag store; in memory only

    // Every stored field; the sort key starts empty again.
    Tag copy() const;
    static Tag tagModelFromJson(const Row &row);

    // "n", the name, required.
    void decodeFromPullResult(const QJsonObject &r);
    // A pulled name always wins.
    SyncableUpdater<Tag> getUpdates(const Tag &local) const;
    // id, uuid, name, syncState, syncStateChangedAt, createdAt, deletedAt.
    RowMap getInsertValues() const;
};
