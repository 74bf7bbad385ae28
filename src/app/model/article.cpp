/*
 * Moves an article between memory, its table row and the short-key JSON of synchronisation, all
 * through one column table. A pulled record is first filled by decodeFromPullResult(); then
 * getUpdates() merges it with the local row, or getInsertValues() prepares it as a new one. The
 * merge groups name the fields that must change hands together. Plain text and title pinyin do not
 * travel: they are worked out again from the content and the shown title on both paths.
 */
#include "model/article.h"

#include "model/column_codecs.h"
#include "model/record_tables.h"
#include "util/search_text.h"
#include "util/pinyin.h"

#include <stdexcept>

namespace {

// Both codecs below write through this, so the row and the wire hold the same number for a kind.
int kindValue(ArticleKind kind)
{
    return kind == ArticleKind::Unread ? 1 : 0;
}

// The plain text stored beside article HTML; none for none.
std::optional<QString> plainTextOf(const std::optional<QString> &html)
{
    // Keeps "not extracted" apart from "extracted to nothing": none stays none, while an empty
    // text still goes through the extraction and gives a present value.
    if (!html)
        return std::nullopt;
    return Search::getInnerTextFromHTMLCode(*html);
}

const ColumnCodec<ArticleKind> kStoredKind{
    [](const Row &row, const QString &c, ArticleKind &v) {
        // A missing or NULL column fails here, but an unexpected number does not: a stored 7 reads
        // as Read and is written back as 0.
        v = ArticleKindExtension::fromNullableInt(RowDecode::requiredInt(row, c));
    },
    [](const ArticleKind &v) { return QVariant(kindValue(v)); },
};

const WireCodec<ArticleKind> kWireKind{
    [](const QJsonObject &r, const QString &k, const ArticleKind &, ArticleKind &v) {
        // The default handed in is ignored. A missing key gives none, which becomes Read, the same
        // kind a fresh Article starts with.
        v = ArticleKindExtension::fromNullableInt(PullDecode::optionalInt(r, k));
    },
    [](const ArticleKind &v) { return QJsonValue(kindValue(v)); },
};

// The uuids of a categories or tags column, joined with single blanks.
const ColumnCodec<QStringList> kUuidList{
    [](const Row &row, const QString &c, QStringList &v) {
        // A NULL column and an empty one both give an empty list, which is written back as an
        // empty text, not as NULL.
        v = ArticleListText::arrayStringFromString(RowDecode::nullableTrimmed(row, c));
    },
    [](const QStringList &v) { return QVariant(ArticleListText::stringFromArray(v)); },
};

// The stored plain text follows the content, which is known now.
void plainTextFollowsContent(Article &merged)
{
    // The facts stand in for content that was not read. Left set, they would keep answering
    // hasContent() and hasHighlight() in place of the merged content, and toMap() would refuse the
    // record.
    merged.contentFacts.reset();
    merged.contextText = plainTextOf(merged.parsedContent);
}

// The sort and search key follows the title that is shown now.
void pinyinFollowsShownTitle(Article &merged)
{
    // Uses effectiveTitle(), so a custom title in use decides the key even when the merge changed
    // only the extracted title.
    merged.titlePinYin = tryGetPinYin(merged.effectiveTitle());
}

} // namespace

const QString Article::kHighlightEndTag = QStringLiteral("</plmark>");

TTSArticle Article::ttsArticle() const
{
    // Speech entries are identified by row id, and an article gets one only when it is stored, so
    // an unsaved article is a caller's error.
    if (!id)
        throw std::logic_error("Article.ttsArticle of an article that was never stored");
    return {*id, effectiveTitle()};
}

ReaderMode Article::whichReaderMode(bool siteInWebMode) const
{
    // The order of the tests is the rule. The site setting beats everything, and favouriteType 1
    // gives the web page even when content was extracted. Type 0 without content falls through to
    // kNoContent, and other values, such as the default -1, are decided by the content column
    // alone.
    if (siteInWebMode)
        return ReaderMode::kWebPage;
    // An empty but present content counts: it was extracted.
    if (favouriteType == 0 && hasContentColumn())
        return ReaderMode::kReader;
    if (favouriteType == 1)
        return ReaderMode::kWebPage;
    if (!hasContentColumn())
        return ReaderMode::kNoContent;
    return ReaderMode::kReader;
}

// The order of the entries is the write order of the row map. An entry with a short key is also
// pulled; one without stays local to the row. Of the latter, uuid, createdAt, syncState,
// syncStateChangedAt and deletedAt are set from the record's envelope in decodeFromPullResult(),
// while titlePinyin and contextText are derived. The column fTagUpdatedAt belongs to the member
// tagsUpdatedAt, so the merge groups must use the column's name.
template<>
const ColumnTable<Article> &columnsOf<Article>()
{
    using A = Article;
    const auto integer = Stored::integer<qint64>;
    const auto stamp = Wire::optionalInteger<qint64>;
    // Built on the first call and kept for the rest of the run, so callers may hold the reference.
    static const ColumnTable<A> table{
        column<A>(QStringLiteral("id"), &A::id, Stored::integerOrUnset),
        column<A>(QStringLiteral("uuid"), &A::uuid, Stored::text),
        column<A>(QStringLiteral("kind"), &A::kind, kStoredKind, {QStringLiteral("k"), kWireKind}),
        column<A>(QStringLiteral("kindUpdatedAt"), &A::kindUpdatedAt, integer, {QStringLiteral("kua"), stamp}),
        column<A>(QStringLiteral("title"), &A::title, Stored::trimmedOrEmpty, {QStringLiteral("t"), Wire::trimmedText}),
        column<A>(QStringLiteral("titlePinyin"), &A::titlePinYin, Stored::trimmedOrEmpty),
        column<A>(QStringLiteral("customTitle"), &A::customTitle, Stored::trimmedOrEmpty, {QStringLiteral("ct"), Wire::optionalTrimmedText}),
        column<A>(QStringLiteral("useCustomTitle"), &A::useCustomTitle, Stored::flag, {QStringLiteral("uct"), Wire::looseFlag}),
        column<A>(QStringLiteral("lastCustomTitleAt"), &A::lastCustomTitleAt, integer, {QStringLiteral("lcta"), stamp}),
        // Columns of an older layout of the article, written with their fixed values.
        constantColumn<A>(QStringLiteral("image"), QString()),
        constantColumn<A>(QStringLiteral("hideHeadImage"), 1),
        constantColumn<A>(QStringLiteral("topic"), QString()),
        column<A>(QStringLiteral("link"), &A::link, Stored::trimmedText, {QStringLiteral("l"), Wire::trimmedText}),
        column<A>(QStringLiteral("parsedContent"), &A::parsedContent, Stored::nullableTrimmed, {QStringLiteral("c"), Wire::nullableTrimmedText}),
        column<A>(QStringLiteral("contextText"), &A::contextText, Stored::nullableTrimmed),
        column<A>(QStringLiteral("read"), &A::read, Stored::real, {QStringLiteral("r"), Wire::optionalNumber}),
        column<A>(QStringLiteral("categories"), &A::categories, kUuidList, {QStringLiteral("cs"), Wire::textList}),
        column<A>(QStringLiteral("categoryUpdatedAt"), &A::categoryUpdatedAt, integer, {QStringLiteral("cua"), stamp}),
        column<A>(QStringLiteral("tags"), &A::tags, kUuidList, {QStringLiteral("ts"), Wire::textList}),
        column<A>(QStringLiteral("fTagUpdatedAt"), &A::tagsUpdatedAt, integer, {QStringLiteral("tua"), stamp}),
        column<A>(QStringLiteral("favouriteType"), &A::favouriteType, Stored::integer<int>,
                  {QStringLiteral("ft"), Wire::optionalInteger<int>, -1}),
        column<A>(QStringLiteral("favouriteAt"), &A::favouriteAt, Stored::integerOrZero, {QStringLiteral("fa"), stamp}),
        column<A>(QStringLiteral("lastFetchedAt"), &A::lastFetchedAt, Stored::integerOrZero, {QStringLiteral("lfa"), stamp}),
        column<A>(QStringLiteral("editedAt"), &A::editedAt, Stored::nullableInteger, {QStringLiteral("ea"), Wire::nullableInteger}),
        column<A>(QStringLiteral("summary"), &A::summary, Stored::trimmedOrEmpty, {QStringLiteral("s"), Wire::optionalTrimmedText}),
        column<A>(QStringLiteral("summaryUpdatedAt"), &A::summaryUpdatedAt, Stored::integerOrZero, {QStringLiteral("sua"), stamp}),
        column<A>(QStringLiteral("lastReadAt"), &A::lastReadAt, Stored::integerOrZero, {QStringLiteral("lra"), stamp}),
        column<A>(QStringLiteral("recycleState"), &A::recycleState, Stored::integer<int>, {QStringLiteral("rs"), Wire::optionalInteger<int>}),
        column<A>(QStringLiteral("recycleStateUpdatedAt"), &A::recycleStateUpdatedAt, integer, {QStringLiteral("rsua"), stamp}),
        column<A>(QStringLiteral("createdAt"), &A::createdAt, Stored::integerOrUnset),
        column<A>(QStringLiteral("syncState"), &A::syncState, Stored::integer<int>),
        column<A>(QStringLiteral("syncStateChangedAt"), &A::syncStateChangedAt, integer),
        column<A>(QStringLiteral("deletedAt"), &A::deletedAt, Stored::nullableInteger),
    };
    return table;
}

// Each stamped group lists its stamps among the fields it takes, so a value moves together with
// the time that dates it; without that, the next merge would judge the new value by an old time.
// The names are column names and must match the column table. The last group has no stamp: it
// follows the custom title and content groups by name, because either can change the shown title,
// so renaming one of those means changing afterAnyOf too.
template<>
const QList<MergeGroup<Article>> &mergeGroupsOf<Article>()
{
    static const QList<MergeGroup<Article>> groups{
        {.name = QStringLiteral("recycle state"), .stamp = {QStringLiteral("recycleStateUpdatedAt")},
         .taken = {QStringLiteral("recycleStateUpdatedAt"), QStringLiteral("recycleState")}},
        {.name = QStringLiteral("kind"), .stamp = {QStringLiteral("kindUpdatedAt")},
         .taken = {QStringLiteral("kindUpdatedAt"), QStringLiteral("kind")}},
        {.name = QStringLiteral("custom title"), .stamp = {QStringLiteral("lastCustomTitleAt")},
         .taken = {QStringLiteral("lastCustomTitleAt"), QStringLiteral("customTitle"), QStringLiteral("useCustomTitle")}},
        // Stamped by the later of extraction and edit.
        {.name = QStringLiteral("content"), .stamp = {QStringLiteral("lastFetchedAt"), QStringLiteral("editedAt")},
         .taken = {QStringLiteral("lastFetchedAt"), QStringLiteral("editedAt"), QStringLiteral("title"), QStringLiteral("parsedContent")},
         .derived = {{QStringLiteral("contextText"), &plainTextFollowsContent}}},
        {.name = QStringLiteral("summary"), .stamp = {QStringLiteral("summaryUpdatedAt")},
         .taken = {QStringLiteral("summaryUpdatedAt"), QStringLiteral("summary")}},
        {.name = QStringLiteral("reading"), .stamp = {QStringLiteral("lastReadAt")},
         .taken = {QStringLiteral("lastReadAt"), QStringLiteral("read")}},
        {.name = QStringLiteral("favourite"), .stamp = {QStringLiteral("favouriteAt")},
         .taken = {QStringLiteral("favouriteAt"), QStringLiteral("favouriteType")}},
        {.name = QStringLiteral("categories"), .stamp = {QStringLiteral("categoryUpdatedAt")},
         .taken = {QStringLiteral("categoryUpdatedAt"), QStringLiteral("categories")}},
        {.name = QStringLiteral("tags"), .stamp = {QStringLiteral("fTagUpdatedAt")},
         .taken = {QStringLiteral("fTagUpdatedAt"), QStringLiteral("tags")}},
        {.name = QStringLiteral("title pinyin"), .afterAnyOf = {QStringLiteral("custom title"), QStringLiteral("content")},
         .derived = {{QStringLiteral("titlePinyin"), &pinyinFollowsShownTitle}}},
    };
    return groups;
}

RowMap Article::toMap() const
{
    // The createdAt codec accepts none when writing but requires a value when reading, so a row
    // stored without it could not be read back.
    if (!createdAt)
        throw std::logic_error("Article.createdAt was never set");
    // Writing it would store no content in place of the one never read.
    if (contentFacts)
        throw std::logic_error("Article.toMap of a list row");
    return columnsOf<Article>().rowMap(*this);
}

Article Article::articleModelFromJson(const Row &row)
{
    // Fields that are not columns keep their defaults, contentFacts included. A query that leaves
    // out parsedContent reads it as NULL without failing, so its caller has to set contentFacts
    // afterwards; otherwise toMap() would accept the article and write the content as NULL.
    Article a;
    columnsOf<Article>().readRow(a, row);
    return a;
}

void Article::decodeFromPullResult(const RemoteRecord &entry, const QJsonObject &r)
{
    // These five have no short key and come from the envelope. They are set before the JSON is
    // read, so a record whose decoding fails is already partly filled.
    createdAt = entry.createdAt;
    deletedAt = entry.deletedAt;
    uuid = entry.id;
    syncStateChangedAt = entry.updatedAt;
    syncState = 1;
    columnsOf<Article>().readPulled(*this, r);
}

SyncableUpdater<Article> Article::getUpdates(const Article &local) const
{
    // The pulled record goes first and the local one after it. Both are Articles, so a swapped
    // call would still compile.
    return RecordMerge::merge(columnsOf<Article>(), mergeGroupsOf<Article>(), *this, local, local);
}

RowMap Article::getInsertValues() const
{
    // Works on a copy because the method is const. The two derived columns are missing from the
    // pulled data and must be filled before toMap(), or the new row would be stored without plain
    // text and without a sort key.
    Article a = *this;
    a.contextText = plainTextOf(parsedContent);
    a.titlePinYin = tryGetPinYin(a.effectiveTitle());
    return a.toMap();
}

QStringList ArticleListText::arrayStringFromString(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    // Splitting an empty text would give a list with one empty item, not an empty list, so it is
    // caught first.
    if (trimmed.isEmpty())
        return {};
    // Empty pieces are kept: "a b" gives two items, while "a" and "b" with two blanks between them
    // give three, the middle one empty.
    QStringList items = trimmed.split(u' ');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

QString ArticleListText::stringFromArray(const QStringList &uuids)
{
    // An empty list gives "", which reads back as an empty list. The items must hold no blanks,
    // since "a b" as one item would come back as two.
    return uuids.join(u' ');
}
