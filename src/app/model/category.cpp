/*
 * Moves a category between memory, its table row and the short-key JSON of synchronisation, driven
 * by one column table. Name, sort index and colour each carry their own time stamp and merge
 * separately, so a rename on one device and a new colour on another can both survive.
 */
#include "model/category.h"

#include "model/column_codecs.h"
#include "model/record_tables.h"

// The entries without a short key are not part of the pulled data. Unlike most article stamps, the
// stamps here use the required wire codec, so a pulled category that lacks one fails instead of
// falling back to a default.
template<>
const ColumnTable<Category> &columnsOf<Category>()
{
    using C = Category;
    static const ColumnTable<C> table{
        column<C>(QStringLiteral("id"), &C::id, Stored::integerOrUnset),
        column<C>(QStringLiteral("uuid"), &C::uuid, Stored::text),
        column<C>(QStringLiteral("name"), &C::name, Stored::trimmedText, {QStringLiteral("n"), Wire::trimmedText}),
        column<C>(QStringLiteral("nameUpdatedAt"), &C::nameUpdatedAt, Stored::integer<qint64>,
                  {QStringLiteral("nua"), Wire::integer<qint64>}),
        // Local: the pull leaves it to the article counts.
        column<C>(QStringLiteral("count"), &C::count, Stored::integer<qint64>),
        column<C>(QStringLiteral("sortIndex"), &C::sortIndex, Stored::integer<qint64>, {QStringLiteral("si"), Wire::integer<qint64>}),
        column<C>(QStringLiteral("sortIndexUpdatedAt"), &C::sortIndexUpdatedAt, Stored::integer<qint64>,
                  {QStringLiteral("siua"), Wire::integer<qint64>}),
        column<C>(QStringLiteral("color"), &C::color, Stored::integer<qint64>, {QStringLiteral("c"), Wire::integer<qint64>}),
        column<C>(QStringLiteral("colorUpdatedAt"), &C::colorUpdatedAt, Stored::integer<qint64>,
                  {QStringLiteral("cua"), Wire::integer<qint64>}),
        column<C>(QStringLiteral("syncState"), &C::syncState, Stored::integer<int>),
        column<C>(QStringLiteral("syncStateChangedAt"), &C::syncStateChangedAt, Stored::integer<qint64>),
        column<C>(QStringLiteral("createdAt"), &C::createdAt, Stored::integer<qint64>),
        column<C>(QStringLiteral("deletedAt"), &C::deletedAt, Stored::nullableInteger),
    };
    return table;
}

// Each stamp is taken along with its value, so that a later merge compares the right time. No
// group has derived fields, since nothing stored in a category is computed from its name, order or
// colour.
template<>
const QList<MergeGroup<Category>> &mergeGroupsOf<Category>()
{
    static const QList<MergeGroup<Category>> groups{
        {.name = QStringLiteral("name"), .stamp = {QStringLiteral("nameUpdatedAt")},
         .taken = {QStringLiteral("nameUpdatedAt"), QStringLiteral("name")}},
        {.name = QStringLiteral("sort index"), .stamp = {QStringLiteral("sortIndexUpdatedAt")},
         .taken = {QStringLiteral("sortIndexUpdatedAt"), QStringLiteral("sortIndex")}},
        {.name = QStringLiteral("colour"), .stamp = {QStringLiteral("colorUpdatedAt")},
         .taken = {QStringLiteral("colorUpdatedAt"), QStringLiteral("color")}},
    };
    return groups;
}

RowMap Category::toMap() const
{
    return columnsOf<Category>().rowMap(*this);
}

Category Category::categoryModelFromJson(const Row &row)
{
    // Starts from the defaults, but nearly every column is required: apart from deletedAt, a
    // missing or NULL one makes the read fail.
    Category c;
    columnsOf<Category>().readRow(c, row);
    return c;
}

void Category::decodeFromPullResult(const QJsonObject &r)
{
    // Reads the short-key fields alone. The uuid, the creation and deletion times and the sync
    // state keep what they had, so the caller has to set them from the record's envelope before
    // storing.
    columnsOf<Category>().readPulled(*this, r);
}

SyncableUpdater<Category> Category::getUpdates(const Category &local) const
{
    // The pulled category is this object and goes first; the local one follows.
    return RecordMerge::merge(columnsOf<Category>(), mergeGroupsOf<Category>(), *this, local, local);
}
