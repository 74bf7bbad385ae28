#pragma once

#include "sql/row_map.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Every stamp that was never set.
inline constexpr qint64 kZeroDateTime = 0;

// One entry of a pulled page: "_id", "v", "ca", "ua", "da" and, when not deleted, the
// record's short-key fields "r".
struct RemoteRecord {
    QString id;
    qint64 version = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<qint64> deletedAt;
    QJsonObject record;
};

// The result of merging a pulled record into the local one: the columns to write (empty
// when nothing pulled is newer) and the local record with the winning groups applied.
template<typename T>
struct SyncableUpdater {
    RowMap updates;
    T merged;
};

// One local row on its way to the service: the envelope ("_id", "ca", "da", "ua") and the
// record's short-key fields "r".
struct PushRemoteRecord {
    qint64 id = 0;
    std::optional<QString> uuid; // none when the row has no uuid yet
    qint64 createdAt = 0;
    std::optional<qint64> deletedAt;
    qint64 syncStateChangedAt = 0;
    QJsonObject record;
};

// A nullable value as SQLite binds it: invalid QVariant for NULL.
template<typename T>
QVariant nullableValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
