/*
 * Stores links from the clipboard in clip_board_history on the session database and looks them up
 * again by link, with an empty result for an unknown one.
 */
#include "db/clipboard_history_db.h"

#include "db/session_database.h"
#include "util/clock.h"

ClipboardHistory ClipboardHistory::clipboardHistoryModelFromJson(const Row &row)
{
    ClipboardHistory h;
    h.id = row.toInt(QStringLiteral("id"));
    h.link = row.toText(QStringLiteral("link"));
    h.openedAt = row.toInt(QStringLiteral("openedAt"));
    h.error = row.toText(QStringLiteral("error"));
    return h;
}

qint64 ClipboardHistoryDB::create(const ClipboardHistory &history)
{
    // id is left out, so SQLite assigns one: REPLACE deletes the row in conflict first, and an id
    // held from before may no longer match.
    return SessionDb::handle().insert(
        QStringLiteral("INSERT OR REPLACE INTO clip_board_history (link, openedAt, error) VALUES (?, ?, ?)"),
        {history.link, history.openedAt, history.error});
}

qint64 ClipboardHistoryDB::update(const ClipboardHistory &history)
{
    // The row is found by history.id; the record's own link and openedAt are not written.
    return SessionDb::handle().execute(QStringLiteral("UPDATE clip_board_history SET openedAt = ?, error = ? WHERE id = ?"),
                                       {Clock::nowMs(), history.error, history.id});
}

std::optional<ClipboardHistory> ClipboardHistoryDB::getByLink(const QString &link)
{
    const std::optional<Row> row =
        SessionDb::handle().selectOne(QStringLiteral("SELECT * FROM clip_board_history WHERE link = ? LIMIT 1"), {link});
    if (!row)
        return std::nullopt;
    return ClipboardHistory::clipboardHistoryModelFromJson(*row);
}
