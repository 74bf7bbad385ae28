#include "db/reader_theme_db.h"

#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "util/clock.h"

qint64 ReaderThemeDB::create(ReaderTheme &theme, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    const qint64 now = Clock::nowMs();
    theme.nameUpdatedAt = theme.scrollMethodUpdatedAt = theme.bgImageLocalUpdatedAt = theme.colorUpdatedAt =
        theme.paddingUpdatedAt = theme.syncStateChangedAt = theme.createdAt = now;
    theme.syncState = 2;
    theme.deletedAt.reset();
    SyncState::markSyncNeeded();
    return SqlWrite::insert(db, QStringLiteral("reader_theme"), theme.toMap());
}
