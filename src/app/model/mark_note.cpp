#include "model/mark_note.h"

#include "model/record_decode.h"

MarkNote MarkNote::copy() const
{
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

RowMap MarkNote::toMap() const
{
    return {
        {QStringLiteral("id"), nullableValue(id)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("articleUUID"), articleUUID},
        {QStringLiteral("note"), note},
        {QStringLiteral("text"), text},
        {QStringLiteral("style"), style},
        {QStringLiteral("fNoteUpdatedAt"), fNoteUpdatedAt},
        {QStringLiteral("syncState"), syncState},
        {QStringLiteral("syncStateChangedAt"), syncStateChangedAt},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("deletedAt"), nullableValue(deletedAt)},
    };
}

MarkNote MarkNote::markNoteModelFromJson(const Row &row, bool includeArticleTitle)
{
    using namespace RowDecode;
    MarkNote m;
    m.id = requiredInt(row, QStringLiteral("id"));
    m.uuid = requiredText(row, QStringLiteral("uuid"));
    m.articleUUID = requiredText(row, QStringLiteral("articleUUID"));
    m.note = requiredText(row, QStringLiteral("note")).trimmed();
    m.text = requiredText(row, QStringLiteral("text")).trimmed();
    m.style = requiredText(row, QStringLiteral("style"));
    m.fNoteUpdatedAt = requiredInt(row, QStringLiteral("fNoteUpdatedAt"));
    m.syncState = int(requiredInt(row, QStringLiteral("syncState")));
    m.syncStateChangedAt = requiredInt(row, QStringLiteral("syncStateChangedAt"));
    m.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    m.deletedAt = nullableInt(row, QStringLiteral("deletedAt"));
    if (includeArticleTitle) {
        m.link = nullableTrimmed(row, QStringLiteral("link"));
        m.decodeArticleTitleFromJSON(row);
    }
    return m;
}

void MarkNote::decodeFromPullResult(const QJsonObject &r)
{
    using namespace PullDecode;
    articleUUID = requiredText(r, QStringLiteral("au"));
    style = requiredText(r, QStringLiteral("s"));
    text = requiredText(r, QStringLiteral("t"));
    note = requiredText(r, QStringLiteral("n")).trimmed();
    fNoteUpdatedAt = requiredInt(r, QStringLiteral("nua"));
}

SyncableUpdater<MarkNote> MarkNote::getUpdates(const MarkNote &local) const
{
    SyncableUpdater<MarkNote> out{{}, local.copy()};
    if (local.fNoteUpdatedAt < fNoteUpdatedAt) {
        out.updates.insert(QStringLiteral("fNoteUpdatedAt"), fNoteUpdatedAt);
        out.updates.insert(QStringLiteral("text"), text);
        out.updates.insert(QStringLiteral("note"), note);
        out.updates.insert(QStringLiteral("style"), style);
        out.merged.fNoteUpdatedAt = fNoteUpdatedAt;
        out.merged.text = text;
        out.merged.note = note;
        out.merged.style = style;
    }
    return out;
}
