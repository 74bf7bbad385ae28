#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/article_title.h"
#include "model/sync_record.h"

#include <QString>

// One highlight in an article, with an optional note. Its uuid is also the plm-id of the
// highlight's plmark element in the article HTML.
struct MarkNote : ArticleTitle {
    std::optional<qint64> id;
    QString uuid;
    QString articleUUID;
    QString note;
    QString text; // the marked HTML text
    QString style;
    qint64 fNoteUpdatedAt = kZeroDateTime;
    int syncState = 2;
    qint64 syncStateChangedAt = kZeroDateTime;
    qint64 createdAt = kZeroDateTime;
    std::optional<qint64> deletedAt;
    std::optional<QString> link; // the article's link, only when read joined with it

    // Every field but link.
    MarkNote copy() const;
    QString toString() const;

    // id, uuid, articleUUID, note, text, style, fNoteUpdatedAt, syncState,
    // syncStateChangedAt, createdAt, deletedAt.
    RowMap toMap() const;
    static MarkNote markNoteModelFromJson(const Row &row, bool includeArticleTitle = false);

    // "au", "s", "t", "n" (trimmed), "nua".
    void decodeFromPullResult(const QJsonObject &r);
    SyncableUpdater<MarkNote> getUpdates(const MarkNote &local) const;
    RowMap getInsertValues() const { return toMap(); }
};
