#include "model/category.h"

#include "model/record_decode.h"

RowMap Category::toMap() const
{
    return {
        {QStringLiteral("id"), nullableValue(id)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("nameUpdatedAt"), nameUpdatedAt},
        {QStringLiteral("count"), count},
        {QStringLiteral("sortIndex"), sortIndex},
        {QStringLiteral("sortIndexUpdatedAt"), sortIndexUpdatedAt},
        {QStringLiteral("color"), color},
        {QStringLiteral("colorUpdatedAt"), colorUpdatedAt},
        {QStringLiteral("syncState"), syncState},
        {QStringLiteral("syncStateChangedAt"), syncStateChangedAt},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("deletedAt"), nullableValue(deletedAt)},
    };
}

Category Category::categoryModelFromJson(const Row &row)
{
    using namespace RowDecode;
    Category c;
    c.id = requiredInt(row, QStringLiteral("id"));
    c.uuid = requiredText(row, QStringLiteral("uuid"));
    c.name = requiredText(row, QStringLiteral("name")).trimmed();
    c.nameUpdatedAt = requiredInt(row, QStringLiteral("nameUpdatedAt"));
    c.count = requiredInt(row, QStringLiteral("count"));
    c.sortIndex = requiredInt(row, QStringLiteral("sortIndex"));
    c.sortIndexUpdatedAt = requiredInt(row, QStringLiteral("sortIndexUpdatedAt"));
    c.color = requiredInt(row, QStringLiteral("color"));
    c.colorUpdatedAt = requiredInt(row, QStringLiteral("colorUpdatedAt"));
    c.syncState = int(requiredInt(row, QStringLiteral("syncState")));
    c.syncStateChangedAt = requiredInt(row, QStringLiteral("syncStateChangedAt"));
    c.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    c.deletedAt = nullableInt(row, QStringLiteral("deletedAt"));
    return c;
}

void Category::decodeFromPullResult(const QJsonObject &r)
{
    using namespace PullDecode;
    name = requiredText(r, QStringLiteral("n")).trimmed();
    nameUpdatedAt = requiredInt(r, QStringLiteral("nua"));
    color = requiredInt(r, QStringLiteral("c"));
    colorUpdatedAt = requiredInt(r, QStringLiteral("cua"));
    sortIndex = requiredInt(r, QStringLiteral("si"));
    sortIndexUpdatedAt = requiredInt(r, QStringLiteral("siua"));
}

SyncableUpdater<Category> Category::getUpdates(const Category &local) const
{
    SyncableUpdater<Category> out{{}, local};
    if (local.nameUpdatedAt < nameUpdatedAt) {
        out.updates.insert(QStringLiteral("nameUpdatedAt"), nameUpdatedAt);
        out.updates.insert(QStringLiteral("name"), name);
        out.merged.nameUpdatedAt = nameUpdatedAt;
        out.merged.name = name;
    }
    if (local.sortIndexUpdatedAt < sortIndexUpdatedAt) {
        out.updates.insert(QStringLiteral("sortIndexUpdatedAt"), sortIndexUpdatedAt);
        out.updates.insert(QStringLiteral("sortIndex"), sortIndex);
        out.merged.sortIndexUpdatedAt = sortIndexUpdatedAt;
        out.merged.sortIndex = sortIndex;
    }
    if (local.colorUpdatedAt < colorUpdatedAt) {
        out.updates.insert(QStringLiteral("colorUpdatedAt"), colorUpdatedAt);
        out.updates.insert(QStringLiteral("color"), color);
        out.merged.colorUpdatedAt = colorUpdatedAt;
        out.merged.color = color;
    }
    return out;
}
