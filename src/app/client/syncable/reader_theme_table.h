#pragma once

#include "model/reader_theme.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The sync engine's view of reader_theme: fifth and last in the table order. The engine pulls
// page by page inside its exclusive transaction and pushes what fetchPushLog gives.
class ReaderThemeTable
{
public:
    static constexpr int kPushLimit = 20;

    static QString tableName() { return QStringLiteral("reader_theme"); }
    static QString syncType() { return tableName(); }
    static QString logName() { return QStringLiteral("ReaderThemeTable"); }

    // A pulled theme starts from the light defaults; decodeFromPullResult fills it.
    static ReaderTheme creator() { return ReaderTheme::light(); }
    // Rows waiting to be pushed, oldest change first, soft-deleted ones included; never more
    // than kPushLimit whatever limit asks.
    static QList<PushRemoteRecord> fetchPushLog(Database &db, int limit);
    // The local rows of a pulled page, deleted ones included.
    static QHash<QString, ReaderTheme> query(Database &txn, const QStringList &uuids);
    static RowMap getInsertValues(const ReaderTheme &pulled) { return pulled.getInsertValues(); }
    static SyncableUpdater<ReaderTheme> getUpdates(const ReaderTheme &pulled, const ReaderTheme &local)
    {
        return pulled.getUpdates(local);
    }
    // Another device deleted the theme: its picture on this computer goes too.
    static void onRowDeleted(const ReaderTheme &row) { mayDeleteBgImageFile(row); }
    // Removes the theme's local picture; a failure is logged and otherwise ignored.
    static void mayDeleteBgImageFile(const ReaderTheme &theme);
};
