#include "model/tag.h"

#include "model/record_decode.h"

Tag Tag::copy() const
{
    Tag t = *this;
    t.shortPinYin.clear();
    return t;
}

Tag Tag::tagModelFromJson(const Row &row)
{
    using namespace RowDecode;
    Tag t;
    t.id = requiredInt(row, QStringLiteral("id"));
    t.uuid = requiredText(row, QStringLiteral("uuid"));
    t.name = requiredText(row, QStringLiteral("name")).trimmed();
    t.syncState = int(requiredInt(row, QStringLiteral("syncState")));
    t.syncStateChangedAt = requiredInt(row, QStringLiteral("syncStateChangedAt"));
    t.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    t.deletedAt = nullableInt(row, QStringLiteral("deletedAt"));
    return t;
}

void Tag::decodeFromPullResult(const QJsonObject &r)
{
    name = PullDecode::requiredText(r, QStringLiteral("n")).trimmed();
}

SyncableUpdater<Tag> Tag::getUpdates(const Tag &local) const
{
    SyncableUpdater<Tag> out{{{QStringLiteral("name"), name}}, local.copy()};
    out.merged.name = name;
    return out;
}

RowMap Tag::getInsertValues() const
{
    return {
        {QStringLiteral("id"), nullableValue(id)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("syncState"), syncState},
        {QStringLiteral("syncStateChangedAt"), syncStateChangedAt},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("deletedAt"), nullableValue(deletedAt)},
    };
}
