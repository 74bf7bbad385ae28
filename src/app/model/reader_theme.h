#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/sync_record.h"

#include <QString>

// A reader colour theme of the light or the dark list. Colours are 32-bit ARGB.
struct ReaderTheme {
    std::optional<qint64> id;
    bool isDarkTheme = false; // fixed when the theme is made
    QString name;
    qint64 nameUpdatedAt = kZeroDateTime;
    qint64 scrollMethod = 0; // 0 scrolling, 1 horizontal pages
    qint64 scrollMethodUpdatedAt = kZeroDateTime;
    QString bgImage;      // the cloud image id with the file's extension; "" for none
    QString bgImageLocal; // path on this computer; never synchronised
    qint64 bgImageLocalUpdatedAt = kZeroDateTime;
    qint64 localImageUploadStatus = 0; // 0 nothing pending, 1 to upload, 2 to download
    quint32 bgColor = 0;
    quint32 fontColor = 0;
    quint32 linkColor = 0;
    quint32 blockColor = 0;
    qint64 colorUpdatedAt = kZeroDateTime;
    qint64 paddingLeft = 20;
    qint64 paddingRight = 20;
    qint64 paddingTop = 50;
    qint64 paddingBottom = 50;
    qint64 paddingUpdatedAt = kZeroDateTime;
    QString uuid;
    int syncState = 2;
    qint64 syncStateChangedAt = kZeroDateTime;
    qint64 createdAt = kZeroDateTime;
    std::optional<qint64> deletedAt;

    // The built-in defaults of each list: no row id, no uuid, empty name.
    static ReaderTheme light();
    static ReaderTheme dark();
    static ReaderTheme defaultsFor(bool isDarkTheme) { return isDarkTheme ? dark() : light(); }

    // Only the four colours may change; every other field is copied.
    ReaderTheme copyWith(std::optional<quint32> bgColor = std::nullopt, std::optional<quint32> blockColor = std::nullopt,
                         std::optional<quint32> fontColor = std::nullopt,
                         std::optional<quint32> linkColor = std::nullopt) const;

    // Every column of the table, in the table's order.
    RowMap toMap() const;
    // A NULL colour takes the default of the theme's list.
    static ReaderTheme readerThemeModelFromJson(const Row &row);

    // All sixteen short keys are required with their types.
    void decodeFromPullResult(const QJsonObject &r);
    // The synchronised fields under their short keys, as pushed and pulled.
    QJsonObject toShortKeyMap() const;
    // A pulled theme without local row: its image waits for download when it names one.
    RowMap getInsertValues() const;
    // Each group is taken from this (pulled) theme only when the local group time is older.
    SyncableUpdater<ReaderTheme> getUpdates(const ReaderTheme &local) const;
};
