/*
 * Supplies the default reader themes and carries a theme between its table row, the pulled or
 * pushed record and the object. One column table drives all those conversions, and the merge
 * groups refer to its columns by name, so a renamed column must be renamed in both. A pulled
 * record is decoded first; it then becomes either a new row through the insert values or a set of
 * updates against the local theme.
 */
#include "model/reader_theme.h"

#include "model/column_codecs.h"
#include "model/record_tables.h"

ReaderTheme ReaderTheme::light()
{
    // Fields not set here keep the struct's initial values, among them the paddings and the
    // kZeroDateTime stamps, so a pulled group with a later stamp wins over an untouched default.
    ReaderTheme t;
    t.isDarkTheme = false;
    t.bgColor = 0xFFEFEFEF;
    t.fontColor = 0xFF000000;
    t.blockColor = 0x4C000000;
    t.linkColor = 0xFF0000EE;
    return t;
}

ReaderTheme ReaderTheme::dark()
{
    ReaderTheme t;
    t.isDarkTheme = true;
    t.bgColor = 0xFF000000;
    t.fontColor = 0xFFA0A0A8;
    t.blockColor = 0x4CA0A0A8;
    t.linkColor = 0xFF59A4D0;
    return t;
}

ReaderTheme ReaderTheme::copyWith(std::optional<quint32> bg, std::optional<quint32> block, std::optional<quint32> font,
                                  std::optional<quint32> link) const
{
    // colorUpdatedAt is copied too, not advanced. A caller that wants the new colours to win a
    // later merge has to set a newer stamp itself.
    ReaderTheme t = *this;
    t.bgColor = bg.value_or(bgColor);
    t.blockColor = block.value_or(blockColor);
    t.fontColor = font.value_or(fontColor);
    t.linkColor = link.value_or(linkColor);
    return t;
}

namespace {

// A NULL colour keeps what the record holds: the default of its list.
const ColumnCodec<quint32> kColour{
    [](const Row &row, const QString &c, quint32 &v) {
        // Colours are stored as 64-bit integers because an opaque one exceeds the signed 32-bit
        // range: 0xFFEFEFEF is kept as 4293914607, and the cast restores the same bits.
        if (const std::optional<qint64> stored = RowDecode::nullableInt(row, c))
            v = quint32(*stored);
    },
    [](const quint32 &v) { return QVariant(qint64(v)); },
};

void awaitImageDownload(ReaderTheme &merged)
{
    // Runs on the merged copy after its group has won, and leaves bgImageLocal as it was.
    merged.localImageUploadStatus = 2;
}

} // namespace

template<>
const ColumnTable<ReaderTheme> &columnsOf<ReaderTheme>()
{
    using T = ReaderTheme;
    const auto integer = Stored::integer<qint64>;
    const auto wireInteger = Wire::integer<qint64>;
    const auto wireColour = Wire::integer<quint32>;
    // Built once, on the first call. An entry without a short key is skipped by both pull and
    // push, which is how row ids and sync states stay local.
    static const ColumnTable<T> table{
        column<T>(QStringLiteral("id"), &T::id, Stored::integerOrUnset),
        column<T>(QStringLiteral("isDarkTheme"), &T::isDarkTheme, Stored::flag, {QStringLiteral("dt"), Wire::flag}),
        column<T>(QStringLiteral("uuid"), &T::uuid, Stored::text),
        column<T>(QStringLiteral("scrollMethod"), &T::scrollMethod, integer, {QStringLiteral("sm"), wireInteger}),
        column<T>(QStringLiteral("scrollMethodUpdatedAt"), &T::scrollMethodUpdatedAt, integer, {QStringLiteral("sma"), wireInteger}),
        column<T>(QStringLiteral("name"), &T::name, Stored::trimmedText, {QStringLiteral("n"), Wire::trimmedText}),
        column<T>(QStringLiteral("nameUpdatedAt"), &T::nameUpdatedAt, integer, {QStringLiteral("nua"), wireInteger}),
        column<T>(QStringLiteral("fontColor"), &T::fontColor, kColour, {QStringLiteral("fc"), wireColour}),
        column<T>(QStringLiteral("bgColor"), &T::bgColor, kColour, {QStringLiteral("bgc"), wireColour}),
        column<T>(QStringLiteral("bgImage"), &T::bgImage, Stored::text, {QStringLiteral("bg"), Wire::text}),
        // The picture on this computer and its transfer state never leave it.
        column<T>(QStringLiteral("bgImageLocal"), &T::bgImageLocal, Stored::text),
        column<T>(QStringLiteral("bgImageLocalUpdatedAt"), &T::bgImageLocalUpdatedAt, integer),
        column<T>(QStringLiteral("localImageUploadStatus"), &T::localImageUploadStatus, integer),
        column<T>(QStringLiteral("linkColor"), &T::linkColor, kColour, {QStringLiteral("lc"), wireColour}),
        column<T>(QStringLiteral("blockColor"), &T::blockColor, kColour, {QStringLiteral("bc"), wireColour}),
        column<T>(QStringLiteral("colorUpdatedAt"), &T::colorUpdatedAt, integer, {QStringLiteral("cua"), wireInteger}),
        column<T>(QStringLiteral("paddingLeft"), &T::paddingLeft, integer, {QStringLiteral("pl"), wireInteger}),
        column<T>(QStringLiteral("paddingRight"), &T::paddingRight, integer, {QStringLiteral("pr"), wireInteger}),
        column<T>(QStringLiteral("paddingTop"), &T::paddingTop, integer, {QStringLiteral("pt"), wireInteger}),
        column<T>(QStringLiteral("paddingBottom"), &T::paddingBottom, integer, {QStringLiteral("pb"), wireInteger}),
        column<T>(QStringLiteral("paddingUpdatedAt"), &T::paddingUpdatedAt, integer, {QStringLiteral("pua"), wireInteger}),
        column<T>(QStringLiteral("syncState"), &T::syncState, Stored::integer<int>),
        column<T>(QStringLiteral("syncStateChangedAt"), &T::syncStateChangedAt, integer),
        column<T>(QStringLiteral("createdAt"), &T::createdAt, integer),
        column<T>(QStringLiteral("deletedAt"), &T::deletedAt, Stored::nullableInteger),
    };
    return table;
}

template<>
const QList<MergeGroup<ReaderTheme>> &mergeGroupsOf<ReaderTheme>()
{
    // Each group has its own stamp, so a rename from one device and a padding change from another
    // both survive. The download group compares the pulled theme with the untouched local one, so
    // the bgImage already taken by the colour group does not hide the change. With a pulled colour
    // stamp of 300, local colours at 100, a local picture at 200 and another bgImage, both groups
    // win; with the local picture at 400, only the colours do.
    static const QList<MergeGroup<ReaderTheme>> groups{
        {.name = QStringLiteral("name"), .stamp = {QStringLiteral("nameUpdatedAt")},
         .taken = {QStringLiteral("name"), QStringLiteral("nameUpdatedAt")}},
        {.name = QStringLiteral("page mode"), .stamp = {QStringLiteral("scrollMethodUpdatedAt")},
         .taken = {QStringLiteral("scrollMethod"), QStringLiteral("scrollMethodUpdatedAt")}},
        {.name = QStringLiteral("colour"), .stamp = {QStringLiteral("colorUpdatedAt")},
         .taken = {QStringLiteral("colorUpdatedAt"), QStringLiteral("bgColor"), QStringLiteral("blockColor"), QStringLiteral("fontColor"),
                   QStringLiteral("linkColor"), QStringLiteral("bgImage")}},
        // Another picture, newer than the one on this computer, waits for its download.
        {.name = QStringLiteral("image download"), .stamp = {QStringLiteral("colorUpdatedAt")},
         .localStamp = {QStringLiteral("bgImageLocalUpdatedAt")}, .onlyWhenChanged = QStringLiteral("bgImage"),
         .derived = {{QStringLiteral("localImageUploadStatus"), &awaitImageDownload}}},
        {.name = QStringLiteral("padding"), .stamp = {QStringLiteral("paddingUpdatedAt")},
         .taken = {QStringLiteral("paddingLeft"), QStringLiteral("paddingRight"), QStringLiteral("paddingTop"),
                   QStringLiteral("paddingBottom"), QStringLiteral("paddingUpdatedAt")}},
    };
    return groups;
}

RowMap ReaderTheme::toMap() const
{
    return columnsOf<ReaderTheme>().rowMap(*this);
}

ReaderTheme ReaderTheme::readerThemeModelFromJson(const Row &row)
{
    // The defaults must be in place before the columns are read, as a NULL colour leaves them
    // standing: a dark row with a NULL linkColor ends up with 0xFF59A4D0.
    ReaderTheme t = defaultsFor(RowDecode::isOne(row, QStringLiteral("isDarkTheme")));
    columnsOf<ReaderTheme>().readRow(t, row);
    return t;
}

void ReaderTheme::decodeFromPullResult(const QJsonObject &r)
{
    // Fields are filled one after another, so when a codec throws, the earlier ones have already
    // changed; discard the object then.
    columnsOf<ReaderTheme>().readPulled(*this, r);
}

QJsonObject ReaderTheme::toShortKeyMap() const
{
    return columnsOf<ReaderTheme>().shortKeyMap(*this);
}

RowMap ReaderTheme::getInsertValues() const
{
    ReaderTheme t = *this;
    // Gives the picture the same age as the colours. Pulling the same record again compares 300
    // with 300 and does not ask for another download.
    t.bgImageLocalUpdatedAt = colorUpdatedAt;
    t.localImageUploadStatus = bgImage.isEmpty() ? 0 : 2;
    // A path held by this object is dropped, since the new row has no downloaded file yet.
    t.bgImageLocal.clear();
    return t.toMap();
}

SyncableUpdater<ReaderTheme> ReaderTheme::getUpdates(const ReaderTheme &local) const
{
    // local is passed twice: once to compare against, once as the copy that receives the winning
    // columns. Fields outside the groups, such as id and bgImageLocal, therefore stay local, and
    // updates is empty when no group wins.
    return RecordMerge::merge(columnsOf<ReaderTheme>(), mergeGroupsOf<ReaderTheme>(), *this, local, local);
}
