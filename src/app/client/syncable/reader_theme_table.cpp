/*
 * Reads reader themes for the sync engine and removes their local pictures. fetchPushLog() turns
 * waiting rows into push records, while query() finds the local counterparts of pulled themes by
 * uuid. Both decode rows through ReaderTheme, so they see the same defaults.
 */
#include "client/syncable/reader_theme_table.h"

#include "sql/database.h"
#include "sql/in_clause.h"
#include "util/logger.h"

#include <QFile>

#include <algorithm>

QList<PushRemoteRecord> ReaderThemeTable::fetchPushLog(Database &db, int limit)
{
    // SQLite takes a negative LIMIT as no limit, hence the lower bound: -3 becomes 0, and 50
    // becomes 20.
    const int count = std::clamp(limit, 0, kPushLimit);
    QList<PushRemoteRecord> out;
    for (const Row &row : db.select(QStringLiteral("SELECT * FROM reader_theme WHERE syncState != ? ORDER BY syncStateChangedAt ASC LIMIT ?"),
                                    {1, count})) {
        const ReaderTheme theme = ReaderTheme::readerThemeModelFromJson(row);
        PushRemoteRecord push;
        push.id = theme.id.value_or(0);
        // An empty uuid is passed on as absent rather than as an empty text.
        push.uuid = theme.uuid.isEmpty() ? std::nullopt : std::optional(theme.uuid);
        push.createdAt = theme.createdAt;
        push.deletedAt = theme.deletedAt;
        push.syncStateChangedAt = theme.syncStateChangedAt;
        push.record = theme.toShortKeyMap();
        out.append(push);
    }
    return out;
}

QHash<QString, ReaderTheme> ReaderThemeTable::query(Database &txn, const QStringList &uuids)
{
    // A uuid without a local row is simply missing from the result, which is how a caller tells a
    // new theme from a known one.
    QHash<QString, ReaderTheme> out;
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(uuids))) {
        for (const Row &row : txn.select(QStringLiteral("SELECT * FROM reader_theme WHERE uuid IN (") + batch.clause + u')', batch.values)) {
            ReaderTheme theme = ReaderTheme::readerThemeModelFromJson(row);
            out.insert(theme.uuid, theme);
        }
    }
    return out;
}

void ReaderThemeTable::mayDeleteBgImageFile(const ReaderTheme &theme)
{
    if (theme.bgImageLocal.isEmpty())
        return;
    const QString prefix = u'[' + logName() + QStringLiteral("] 主题[") + theme.uuid + QStringLiteral("] - ");
    Logger::d(prefix + QStringLiteral("删除旧的背景图片[") + theme.bgImageLocal + u']');
    QFile file(theme.bgImageLocal);
    // A file that is already gone is no failure; just a refused removal is logged.
    if (file.exists() && !file.remove())
        Logger::d(prefix + QStringLiteral("删除旧背景图片失败: ") + file.errorString());
}
