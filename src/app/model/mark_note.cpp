/*
 * Maps highlights between local rows, pulled records and the object itself through one column
 * table, and merges a pulled highlight into the local one. Row reading, row writing and pull
 * decoding all run over that table, so a field added there reaches each of them, while the merge
 * changes just what its group lists.
 */
#include "model/mark_note.h"

#include "model/column_codecs.h"
#include "model/record_tables.h"

MarkNote MarkNote::copy() const
{
    // Clears the joined link, so a merged copy made from it carries none even when the local note
    // had been read with its article.
    MarkNote m = *this;
    m.link.reset();
    return m;
}

QString MarkNote::toString() const
{
    return QStringLiteral("MarkNote") + (deletedAt ? QStringLiteral("[DELETED]") : QString())
           + QStringLiteral("{uuid: ") + uuid + QStringLiteral(", id: ")
           + (id ? QString::number(*id) : QStringLiteral("null")) + QStringLiteral(", articleUUID: ") + articleUUID
           + QStringLiteral(", style: ") + style + QStringLiteral(", note: \"") + note + QStringLiteral("\", text: \"")
           + text + QStringLiteral("\"}");
}

template<>
const ColumnTable<MarkNote> &columnsOf<MarkNote>()
{
    using M = MarkNote;
    static const ColumnTable<M> table{
        column<M>(QStringLiteral("id"), &M::id, Stored::integerOrUnset),
        column<M>(QStringLiteral("uuid"), &M::uuid, Stored::text),
        column<M>(QStringLiteral("articleUUID"), &M::articleUUID, Stored::text, {QStringLiteral("au"), Wire::text}),
        column<M>(QStringLiteral("note"), &M::note, Stored::trimmedText, {QStringLiteral("n"), Wire::trimmedText}),
        column<M>(QStringLiteral("text"), &M::text, Stored::trimmedText, {QStringLiteral("t"), Wire::text}),
        column<M>(QStringLiteral("style"), &M::style, Stored::text, {QStringLiteral("s"), Wire::text}),
        column<M>(QStringLiteral("fNoteUpdatedAt"), &M::fNoteUpdatedAt, Stored::integer<qint64>,
                  {QStringLiteral("nua"), Wire::integer<qint64>}),
        column<M>(QStringLiteral("syncState"), &M::syncState, Stored::integer<int>),
        column<M>(QStringLiteral("syncStateChangedAt"), &M::syncStateChangedAt, Stored::integer<qint64>),
        column<M>(QStringLiteral("createdAt"), &M::createdAt, Stored::integer<qint64>),
        column<M>(QStringLiteral("deletedAt"), &M::deletedAt, Stored::nullableInteger),
    };
    return table;
}

template<>
const QList<MergeGroup<MarkNote>> &mergeGroupsOf<MarkNote>()
{
    // Note, marked text and style share one stamp and move together. With a local stamp of 100 and
    // a pulled one of 200, all four columns are taken; at 200 against 200 none are, as the
    // comparison is strict. articleUUID is pulled but not listed, so a merge leaves the local
    // value.
    static const QList<MergeGroup<MarkNote>> groups{
        {.name = QStringLiteral("note"), .stamp = {QStringLiteral("fNoteUpdatedAt")},
         .taken = {QStringLiteral("fNoteUpdatedAt"), QStringLiteral("text"), QStringLiteral("note"), QStringLiteral("style")}},
    };
    return groups;
}

RowMap MarkNote::toMap() const
{
    return columnsOf<MarkNote>().rowMap(*this);
}

MarkNote MarkNote::markNoteModelFromJson(const Row &row, bool includeArticleTitle)
{
    MarkNote m;
    columnsOf<MarkNote>().readRow(m, row);
    // Without the flag, link stays unset and the title fields are not decoded, so a plain row
    // needs no joined columns.
    if (includeArticleTitle) {
        m.link = RowDecode::nullableTrimmed(row, QStringLiteral("link"));
        m.decodeArticleTitleFromJSON(row);
    }
    return m;
}

void MarkNote::decodeFromPullResult(const QJsonObject &r)
{
    // Columns without a short key, such as id, uuid and syncState, keep what the object held
    // before the call.
    columnsOf<MarkNote>().readPulled(*this, r);
}

SyncableUpdater<MarkNote> MarkNote::getUpdates(const MarkNote &local) const
{
    return RecordMerge::merge(columnsOf<MarkNote>(), mergeGroupsOf<MarkNote>(), *this, local, local.copy());
}
