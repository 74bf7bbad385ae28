/*
 * Converts tags between stored rows, pulled records and maps of column values through one column
 * table, which also drives the merge. Only the name has a wire key there, so it is the one field a
 * pulled record can bring in.
 */
#include "model/tag.h"

#include "model/column_codecs.h"
#include "model/record_tables.h"

Tag Tag::copy() const
{
    // Copying the whole tag first means a field added later is carried over without a change here.
    Tag t = *this;
    t.shortPinYin.clear();
    return t;
}

template<>
const ColumnTable<Tag> &columnsOf<Tag>()
{
    // shortPinYin has no column, so it is neither read from a row nor written to one.
    static const ColumnTable<Tag> table{
        column<Tag>(QStringLiteral("id"), &Tag::id, Stored::integerOrUnset),
        column<Tag>(QStringLiteral("uuid"), &Tag::uuid, Stored::text),
        column<Tag>(QStringLiteral("name"), &Tag::name, Stored::trimmedText, {QStringLiteral("n"), Wire::trimmedText}),
        column<Tag>(QStringLiteral("syncState"), &Tag::syncState, Stored::integer<int>),
        column<Tag>(QStringLiteral("syncStateChangedAt"), &Tag::syncStateChangedAt, Stored::integer<qint64>),
        column<Tag>(QStringLiteral("createdAt"), &Tag::createdAt, Stored::integer<qint64>),
        column<Tag>(QStringLiteral("deletedAt"), &Tag::deletedAt, Stored::nullableInteger),
    };
    return table;
}

template<>
const QList<MergeGroup<Tag>> &mergeGroupsOf<Tag>()
{
    // Without a stamp of its own the pulled name wins every time.
    static const QList<MergeGroup<Tag>> groups{
        {.name = QStringLiteral("name"), .taken = {QStringLiteral("name")}},
    };
    return groups;
}

Tag Tag::tagModelFromJson(const Row &row)
{
    Tag t;
    columnsOf<Tag>().readRow(t, row);
    return t;
}

void Tag::decodeFromPullResult(const QJsonObject &r)
{
    columnsOf<Tag>().readPulled(*this, r);
}

SyncableUpdater<Tag> Tag::getUpdates(const Tag &local) const
{
    // Runs on the pulled tag, with the stored one as the argument; since the merge works from
    // local.copy(), the merged tag comes without a sort key.
    return RecordMerge::merge(columnsOf<Tag>(), mergeGroupsOf<Tag>(), *this, local, local.copy());
}

RowMap Tag::getInsertValues() const
{
    return columnsOf<Tag>().rowMap(*this);
}
