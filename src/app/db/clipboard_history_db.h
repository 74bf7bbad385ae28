#pragma once

#include "sql/row.h"

#include <QString>

#include <optional>

// A link once offered from the clipboard: a row of clip_board_history.
struct ClipboardHistory {
    qint64 id = 0;
    QString link;
    qint64 openedAt = 0;
    QString error; // never filled here; NULL reads as ""

    static ClipboardHistory clipboardHistoryModelFromJson(const Row &row);
};

namespace ClipboardHistoryDB {
// A row with the same link is replaced. Returns the new row id.
qint64 create(const ClipboardHistory &history);
// Sets openedAt to now and error to the record's; returns the rows changed.
qint64 update(const ClipboardHistory &history);
std::optional<ClipboardHistory> getByLink(const QString &link);
} // namespace ClipboardHistoryDB
