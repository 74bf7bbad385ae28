/*
 * Turns ReaderTheme records into rows of reader_theme and back. The columns form groups (name,
 * scroll method, colours with the remote image, local image, padding), each with its own time, and
 * update stamps only the groups it was given. Creating, updating and removing set the row's sync
 * state, while storing a local image path does not. Single-theme reads skip soft-deleted rows;
 * list leaves that to the caller's condition.
 */
#include "db/reader_theme_db.h"

#include "db/session_database.h"
#include "db/sync_state.h"
#include "model/uuid_generator.h"
#include "prefs/reader_theme_settings.h"
#include "sql/database.h"
#include "sql/sql_write.h"
#include "util/clock.h"

namespace {
const QString kTable = QStringLiteral("reader_theme");

// Widening to 64 bits keeps a colour with its top bit set positive: 0xFFFFFFFF is stored as
// 4294967295, not -1. An absent colour adds no entry, so its column is not written.
void putColour(RowMap &values, const QString &column, const std::optional<quint32> &colour)
{
    if (colour)
        values.insert(column, qint64(*colour));
}
} // namespace

QList<ReaderTheme> ReaderThemeDB::list(const QString &where, const QVariantList &whereArgs, Database *txn)
{
    QList<ReaderTheme> out;
    // where follows WHERE directly and must not be empty; deleted themes come back too unless it
    // excludes them.
    for (const Row &row : SessionDb::dbOr(txn).select(QStringLiteral("SELECT * FROM reader_theme WHERE ") + where, whereArgs))
        out.append(ReaderTheme::readerThemeModelFromJson(row));
    return out;
}

std::optional<ReaderTheme> ReaderThemeDB::getOneBy(const QString &uuid)
{
    const std::optional<Row> row =
        SessionDb::handle().selectOne(QStringLiteral("SELECT * FROM reader_theme WHERE uuid = ? AND deletedAt IS NULL LIMIT 1"), {uuid});
    // Wrapping the theme in an optional gives both branches of the conditional a common type with
    // nullopt.
    return row ? std::optional(ReaderTheme::readerThemeModelFromJson(*row)) : std::nullopt;
}

std::optional<ReaderTheme> ReaderThemeDB::getOneByImageUploadStatus(qint64 offset)
{
    // Ordering by id gives the offset a fixed meaning: 0 is the lowest waiting id, and an offset
    // past the last one yields nullopt. A row that updateLocalColumn has handled leaves this set,
    // so the rows behind it move up by one.
    const std::optional<Row> row = SessionDb::handle().selectOne(
        QStringLiteral("SELECT * FROM reader_theme WHERE deletedAt IS NULL AND localImageUploadStatus = ? ORDER BY id ASC LIMIT 1 OFFSET ?"),
        {2, offset});
    return row ? std::optional(ReaderTheme::readerThemeModelFromJson(*row)) : std::nullopt;
}

qint64 ReaderThemeDB::create(ReaderTheme &theme, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    const qint64 now = Clock::nowMs();
    // The caller's theme is changed as well, so it equals the stored row except for the new id,
    // which is returned.
    theme.nameUpdatedAt = theme.scrollMethodUpdatedAt = theme.bgImageLocalUpdatedAt = theme.colorUpdatedAt =
        theme.paddingUpdatedAt = theme.syncStateChangedAt = theme.createdAt = now;
    theme.syncState = 2;
    // A record that carries a deletion time would otherwise be inserted as a deleted theme.
    theme.deletedAt.reset();
    SyncState::markSyncNeeded();
    return SqlWrite::insert(db, kTable, theme.toMap());
}

qint64 ReaderThemeDB::update(const QString &uuid, const ThemeChanges &c)
{
    const qint64 now = Clock::nowMs();
    RowMap values;
    // An empty name is treated like an absent one: neither the name nor its time changes.
    if (c.name && !c.name->isEmpty()) {
        values.insert(QStringLiteral("name"), *c.name);
        values.insert(QStringLiteral("nameUpdatedAt"), now);
    }
    if (c.scrollMethod) {
        values.insert(QStringLiteral("scrollMethod"), *c.scrollMethod);
        values.insert(QStringLiteral("scrollMethodUpdatedAt"), now);
    }
    putColour(values, QStringLiteral("bgColor"), c.bgColor);
    if (c.bgImage)
        values.insert(QStringLiteral("bgImage"), *c.bgImage);
    putColour(values, QStringLiteral("fontColor"), c.fontColor);
    putColour(values, QStringLiteral("linkColor"), c.linkColor);
    putColour(values, QStringLiteral("blockColor"), c.blockColor);
    // The remote image shares the time of the four colours, so giving any one of the five stamps
    // the whole group.
    if (c.bgColor || c.bgImage || c.fontColor || c.linkColor || c.blockColor)
        values.insert(QStringLiteral("colorUpdatedAt"), now);
    if (c.bgImageLocal) {
        values.insert(QStringLiteral("bgImageLocal"), *c.bgImageLocal);
        values.insert(QStringLiteral("bgImageLocalUpdatedAt"), now);
    }
    // Not optional: a caller that leaves it at its default resets the stored status to 0. It also
    // means values is never empty, so even a call without other changes marks the row for sync.
    values.insert(QStringLiteral("localImageUploadStatus"), c.localImageUploadStatus);
    const std::pair<const char *, const std::optional<qint64> *> paddings[] = {
        {"paddingLeft", &c.paddingLeft}, {"paddingRight", &c.paddingRight}, {"paddingTop", &c.paddingTop}, {"paddingBottom", &c.paddingBottom}};
    bool paddingGiven = false;
    for (const auto &[column, value] : paddings) {
        // value points to an optional, so this tests whether a padding was given, not its size; a
        // padding of 0 is written.
        if (*value) {
            values.insert(QString::fromLatin1(column), **value);
            paddingGiven = true;
        }
    }
    if (paddingGiven)
        values.insert(QStringLiteral("paddingUpdatedAt"), now);
    // The group times and the sync state share one now. Deleted themes match the condition too.
    return SqlWrite::update(SessionDb::handle(), kTable, SyncState::withModifiedState(values, now), QStringLiteral("uuid = ?"), {uuid});
}

qint64 ReaderThemeDB::remove(const QString &uuid)
{
    const qint64 now = Clock::nowMs();
    return SqlWrite::update(SessionDb::handle(), kTable, SyncState::withModifiedState({{QStringLiteral("deletedAt"), now}}, now),
                            QStringLiteral("uuid = ?"), {uuid});
}

qint64 ReaderThemeDB::updateLocalColumn(const QString &localPath, const QString &uuid)
{
    // The map goes to the update without withModifiedState, which keeps the sync columns as they
    // are. Status 0 takes the row out of what getOneByImageUploadStatus finds.
    return SqlWrite::update(SessionDb::handle(), kTable,
                            {{QStringLiteral("bgImageLocal"), localPath},
                             {QStringLiteral("bgImageLocalUpdatedAt"), Clock::nowMs()},
                             {QStringLiteral("localImageUploadStatus"), 0}},
                            QStringLiteral("uuid = ?"), {uuid});
}

QString ReaderThemeDB::createDefaultFromPreferences(Database &txn)
{
    using ReaderThemeSettings::getColorFromStore;
    // The built-in light theme supplies whatever the preferences lack. Each value falls back on
    // its own: if only the background colour is stored, the text, link and block colours stay
    // those of light().
    ReaderTheme theme = ReaderTheme::light();
    theme.uuid = uuidGenerator();
    theme.name = QStringLiteral("默认");
    const std::optional<QString> image = Preference::getString(QStringLiteral("readerTheme.backgroundImage"));
    if (image && !image->isEmpty())
        theme.bgImage = *image;
    theme.bgColor = getColorFromStore(QStringLiteral("readerTheme.backgroundColor")).value_or(theme.bgColor);
    theme.fontColor = getColorFromStore(QStringLiteral("readerTheme.textColor")).value_or(theme.fontColor);
    theme.linkColor = getColorFromStore(QStringLiteral("readerTheme.linkColor")).value_or(theme.linkColor);
    theme.blockColor = getColorFromStore(QStringLiteral("readerTheme.blockBackgroundColor")).value_or(theme.blockColor);
    // Handing over txn puts the insert into the upgrade's transaction; without it create would use
    // the session database.
    create(theme, &txn);
    return theme.uuid;
}
