#include "model/article.h"

#include "model/record_decode.h"
#include "util/search_text.h"
#include "util/pinyin.h"

#include <stdexcept>

namespace {

int kindValue(ArticleKind kind)
{
    return kind == ArticleKind::Unread ? 1 : 0;
}

// The later of extraction and edit: what a content change is stamped with.
qint64 contentStamp(const Article &a)
{
    return qMax(a.lastFetchedAt, a.editedAt.value_or(0));
}

// The plain text stored beside article HTML; none for none.
std::optional<QString> plainTextOf(const std::optional<QString> &html)
{
    if (!html)
        return std::nullopt;
    return Search::getInnerTextFromHTMLCode(*html);
}

} // namespace

const QString Article::kHighlightEndTag = QStringLiteral("</plmark>");

TTSArticle Article::ttsArticle() const
{
    if (!id)
        throw std::logic_error("Article.ttsArticle of an article that was never stored");
    return {*id, effectiveTitle()};
}

ReaderMode Article::whichReaderMode(bool siteInWebMode) const
{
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

RowMap Article::toMap() const
{
    if (!createdAt)
        throw std::logic_error("Article.createdAt was never set");
    // Writing it would store no content in place of the one never read.
    if (contentFacts)
        throw std::logic_error("Article.toMap of a list row");
    return {
        {QStringLiteral("id"), nullableValue(id)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("kind"), kindValue(kind)},
        {QStringLiteral("kindUpdatedAt"), kindUpdatedAt},
        {QStringLiteral("title"), title},
        {QStringLiteral("titlePinyin"), titlePinYin},
        {QStringLiteral("customTitle"), customTitle},
        {QStringLiteral("useCustomTitle"), useCustomTitle ? 1 : 0},
        {QStringLiteral("lastCustomTitleAt"), lastCustomTitleAt},
        {QStringLiteral("image"), QString()},
        {QStringLiteral("hideHeadImage"), 1},
        {QStringLiteral("topic"), QString()},
        {QStringLiteral("link"), link},
        {QStringLiteral("parsedContent"), nullableValue(parsedContent)},
        {QStringLiteral("contextText"), nullableValue(contextText)},
        {QStringLiteral("read"), read},
        {QStringLiteral("categories"), ArticleListText::stringFromArray(categories)},
        {QStringLiteral("categoryUpdatedAt"), categoryUpdatedAt},
        {QStringLiteral("tags"), ArticleListText::stringFromArray(tags)},
        {QStringLiteral("fTagUpdatedAt"), tagsUpdatedAt},
        {QStringLiteral("favouriteType"), favouriteType},
        {QStringLiteral("favouriteAt"), favouriteAt},
        {QStringLiteral("lastFetchedAt"), lastFetchedAt},
        {QStringLiteral("editedAt"), nullableValue(editedAt)},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("summaryUpdatedAt"), summaryUpdatedAt},
        {QStringLiteral("lastReadAt"), lastReadAt},
        {QStringLiteral("recycleState"), recycleState},
        {QStringLiteral("recycleStateUpdatedAt"), recycleStateUpdatedAt},
        {QStringLiteral("createdAt"), *createdAt},
        {QStringLiteral("syncState"), syncState},
        {QStringLiteral("syncStateChangedAt"), syncStateChangedAt},
        {QStringLiteral("deletedAt"), nullableValue(deletedAt)},
    };
}

Article Article::articleModelFromJson(const Row &row)
{
    using namespace RowDecode;
    Article a;
    a.id = requiredInt(row, QStringLiteral("id"));
    a.favouriteType = int(requiredInt(row, QStringLiteral("favouriteType")));
    a.recycleState = int(requiredInt(row, QStringLiteral("recycleState")));
    a.syncState = int(requiredInt(row, QStringLiteral("syncState")));
    a.uuid = requiredText(row, QStringLiteral("uuid"));
    a.link = requiredText(row, QStringLiteral("link")).trimmed();
    a.kind = ArticleKindExtension::fromNullableInt(requiredInt(row, QStringLiteral("kind")));
    a.kindUpdatedAt = requiredInt(row, QStringLiteral("kindUpdatedAt"));
    a.lastCustomTitleAt = requiredInt(row, QStringLiteral("lastCustomTitleAt"));
    a.categoryUpdatedAt = requiredInt(row, QStringLiteral("categoryUpdatedAt"));
    a.tagsUpdatedAt = requiredInt(row, QStringLiteral("fTagUpdatedAt"));
    a.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    a.recycleStateUpdatedAt = requiredInt(row, QStringLiteral("recycleStateUpdatedAt"));
    a.syncStateChangedAt = requiredInt(row, QStringLiteral("syncStateChangedAt"));
    a.favouriteAt = intOrZero(row, QStringLiteral("favouriteAt"));
    a.lastFetchedAt = intOrZero(row, QStringLiteral("lastFetchedAt"));
    a.summaryUpdatedAt = intOrZero(row, QStringLiteral("summaryUpdatedAt"));
    a.lastReadAt = intOrZero(row, QStringLiteral("lastReadAt"));
    a.editedAt = nullableInt(row, QStringLiteral("editedAt"));
    a.deletedAt = nullableInt(row, QStringLiteral("deletedAt"));
    a.parsedContent = nullableTrimmed(row, QStringLiteral("parsedContent"));
    a.contextText = nullableTrimmed(row, QStringLiteral("contextText"));
    a.summary = trimmedOrEmpty(row, QStringLiteral("summary"));
    a.read = requiredDouble(row, QStringLiteral("read"));
    a.categories = ArticleListText::arrayStringFromString(nullableTrimmed(row, QStringLiteral("categories")));
    a.tags = ArticleListText::arrayStringFromString(nullableTrimmed(row, QStringLiteral("tags")));
    a.decodeArticleTitleFromJSON(row);
    return a;
}

void Article::decodeFromPullResult(const RemoteRecord &entry, const QJsonObject &r)
{
    using namespace PullDecode;
    createdAt = entry.createdAt;
    deletedAt = entry.deletedAt;
    uuid = entry.id;
    syncStateChangedAt = entry.updatedAt;
    syncState = 1;

    kind = ArticleKindExtension::fromNullableInt(optionalInt(r, QStringLiteral("k")));
    kindUpdatedAt = optionalInt(r, QStringLiteral("kua")).value_or(kZeroDateTime);
    link = requiredText(r, QStringLiteral("l")).trimmed();
    title = requiredText(r, QStringLiteral("t")).trimmed();
    const std::optional<QString> content = optionalText(r, QStringLiteral("c"));
    parsedContent = content ? std::optional<QString>(content->trimmed()) : std::nullopt;
    lastFetchedAt = optionalInt(r, QStringLiteral("lfa")).value_or(kZeroDateTime);
    editedAt = optionalInt(r, QStringLiteral("ea"));
    summary = optionalText(r, QStringLiteral("s")).value_or(QString()).trimmed();
    summaryUpdatedAt = optionalInt(r, QStringLiteral("sua")).value_or(kZeroDateTime);
    const QJsonValue uct = r.value(QStringLiteral("uct"));
    useCustomTitle = uct.isDouble() && uct.toDouble() == 1;
    customTitle = optionalText(r, QStringLiteral("ct")).value_or(QString()).trimmed();
    lastCustomTitleAt = optionalInt(r, QStringLiteral("lcta")).value_or(kZeroDateTime);
    read = optionalNumber(r, QStringLiteral("r")).value_or(0.0);
    lastReadAt = optionalInt(r, QStringLiteral("lra")).value_or(kZeroDateTime);
    favouriteType = int(optionalInt(r, QStringLiteral("ft")).value_or(-1));
    favouriteAt = optionalInt(r, QStringLiteral("fa")).value_or(kZeroDateTime);
    categories = optionalTextList(r, QStringLiteral("cs")).value_or(QStringList());
    tags = optionalTextList(r, QStringLiteral("ts")).value_or(QStringList());
    categoryUpdatedAt = optionalInt(r, QStringLiteral("cua")).value_or(kZeroDateTime);
    tagsUpdatedAt = optionalInt(r, QStringLiteral("tua")).value_or(kZeroDateTime);
    recycleState = int(optionalInt(r, QStringLiteral("rs")).value_or(0));
    recycleStateUpdatedAt = optionalInt(r, QStringLiteral("rsua")).value_or(kZeroDateTime);
}

SyncableUpdater<Article> Article::getUpdates(const Article &local) const
{
    const Article &pulled = *this;
    SyncableUpdater<Article> out{{}, local};
    Article &m = out.merged;
    RowMap &map = out.updates;

    if (local.recycleStateUpdatedAt < pulled.recycleStateUpdatedAt) {
        map.insert(QStringLiteral("recycleStateUpdatedAt"), pulled.recycleStateUpdatedAt);
        map.insert(QStringLiteral("recycleState"), pulled.recycleState);
        m.recycleStateUpdatedAt = pulled.recycleStateUpdatedAt;
        m.recycleState = pulled.recycleState;
    }
    if (local.kindUpdatedAt < pulled.kindUpdatedAt) {
        map.insert(QStringLiteral("kindUpdatedAt"), pulled.kindUpdatedAt);
        map.insert(QStringLiteral("kind"), kindValue(pulled.kind));
        m.kindUpdatedAt = pulled.kindUpdatedAt;
        m.kind = pulled.kind;
    }
    const bool customTitleWins = local.lastCustomTitleAt < pulled.lastCustomTitleAt;
    if (customTitleWins) {
        map.insert(QStringLiteral("lastCustomTitleAt"), pulled.lastCustomTitleAt);
        map.insert(QStringLiteral("customTitle"), pulled.customTitle);
        map.insert(QStringLiteral("useCustomTitle"), pulled.useCustomTitle ? 1 : 0);
        m.lastCustomTitleAt = pulled.lastCustomTitleAt;
        m.customTitle = pulled.customTitle;
        m.useCustomTitle = pulled.useCustomTitle;
    }
    const bool contentWins = contentStamp(local) < contentStamp(pulled);
    if (contentWins) {
        const std::optional<QString> text = plainTextOf(pulled.parsedContent);
        map.insert(QStringLiteral("lastFetchedAt"), pulled.lastFetchedAt);
        map.insert(QStringLiteral("editedAt"), nullableValue(pulled.editedAt));
        map.insert(QStringLiteral("title"), pulled.title);
        map.insert(QStringLiteral("parsedContent"), nullableValue(pulled.parsedContent));
        map.insert(QStringLiteral("contextText"), nullableValue(text));
        m.lastFetchedAt = pulled.lastFetchedAt;
        m.editedAt = pulled.editedAt;
        m.title = pulled.title;
        m.parsedContent = pulled.parsedContent;
        m.contentFacts.reset();
        m.contextText = text;
    }
    if (local.summaryUpdatedAt < pulled.summaryUpdatedAt) {
        map.insert(QStringLiteral("summaryUpdatedAt"), pulled.summaryUpdatedAt);
        map.insert(QStringLiteral("summary"), pulled.summary);
        m.summaryUpdatedAt = pulled.summaryUpdatedAt;
        m.summary = pulled.summary;
    }
    if (local.lastReadAt < pulled.lastReadAt) {
        map.insert(QStringLiteral("lastReadAt"), pulled.lastReadAt);
        map.insert(QStringLiteral("read"), pulled.read);
        m.lastReadAt = pulled.lastReadAt;
        m.read = pulled.read;
    }
    if (local.favouriteAt < pulled.favouriteAt) {
        map.insert(QStringLiteral("favouriteAt"), pulled.favouriteAt);
        map.insert(QStringLiteral("favouriteType"), pulled.favouriteType);
        m.favouriteAt = pulled.favouriteAt;
        m.favouriteType = pulled.favouriteType;
    }
    if (local.categoryUpdatedAt < pulled.categoryUpdatedAt) {
        map.insert(QStringLiteral("categoryUpdatedAt"), pulled.categoryUpdatedAt);
        map.insert(QStringLiteral("categories"), ArticleListText::stringFromArray(pulled.categories));
        m.categoryUpdatedAt = pulled.categoryUpdatedAt;
        m.categories = pulled.categories;
    }
    if (local.tagsUpdatedAt < pulled.tagsUpdatedAt) {
        map.insert(QStringLiteral("fTagUpdatedAt"), pulled.tagsUpdatedAt);
        map.insert(QStringLiteral("tags"), ArticleListText::stringFromArray(pulled.tags));
        m.tagsUpdatedAt = pulled.tagsUpdatedAt;
        m.tags = pulled.tags;
    }
    // The sort and search key follows the title that is shown now.
    if (customTitleWins || contentWins) {
        m.titlePinYin = tryGetPinYin(m.effectiveTitle());
        map.insert(QStringLiteral("titlePinyin"), m.titlePinYin);
    }
    return out;
}

RowMap Article::getInsertValues() const
{
    Article a = *this;
    a.contextText = plainTextOf(parsedContent);
    a.titlePinYin = tryGetPinYin(a.effectiveTitle());
    return a.toMap();
}

QStringList ArticleListText::arrayStringFromString(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList items = trimmed.split(u' ');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

QString ArticleListText::stringFromArray(const QStringList &uuids)
{
    return uuids.join(u' ');
}
