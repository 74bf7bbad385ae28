/*
 * Defines the sort columns of articles, search results and mark notes, and groups them into one
 * table per kind of list. A column joins a label, a column name, a comparer for rows in memory and
 * the time a row shows. Each table function builds its table once and hands out that same object,
 * so lists that use one table share the choice saved in it. The setting functions turn the stored
 * text of a choice into a direction and a column name, and pass writes on to ListSettings.
 */
#include "store/lists/sort_tables.h"

#include "prefs/list_settings.h"
#include "prefs/preference.h"

#include <QDateTime>

namespace {

// The same columns order articles and found articles, which carry those fields alike.
template<typename T>
using TimeOf = qint64 (*)(const T &);

// The accessor serves twice, for comparing and as the time shown. The comparer captures the
// function pointer by value, since the indicator outlives this call.
template<typename T>
ColumnSortIndicator<T> timeColumn(const QString &label, const QString &column, TimeOf<T> time)
{
    return ColumnSortIndicator<T>(
        label, column, [time](const T &a, const T &b) { return threeWay(time(a), time(b)); }, time);
}

// Only the pinyin is compared: two titles with equal pinyin are a tie here, and createdAt is
// passed for display, not to break it.
template<typename T>
ColumnSortIndicator<T> titlePinyinColumn(TimeOf<T> createdAt)
{
    return ColumnSortIndicator<T>(
        QStringLiteral("标题"), QStringLiteral("titlePinyin"),
        [](const T &a, const T &b) { return compareCodeUnits(a.titlePinYin, b.titlePinYin); }, createdAt);
}

// An article may lack a creation time. It then counts as kZeroDateTime, so such articles tie with
// each other but still have a fixed place among the rest.
qint64 createdAtOf(const Article &a)
{
    return a.createdAt.value_or(kZeroDateTime);
}

qint64 foundCreatedAt(const FoundArticle &a)
{
    return a.createdAt;
}

} // namespace

ArticleSortIndicator ArticleSortIndicators::kindUpdatedAt()
{
    // The type is named because it cannot be deduced from a lambda. Once it is fixed, the lambda
    // converts to the plain function pointer TimeOf, which works only while it captures nothing.
    return timeColumn<Article>(QStringLiteral("入列时间"), QStringLiteral("kindUpdatedAt"), [](const Article &a) { return a.kindUpdatedAt; });
}

ArticleSortIndicator ArticleSortIndicators::lastReadAt()
{
    return timeColumn<Article>(QStringLiteral("阅读时间"), QStringLiteral("lastReadAt"), [](const Article &a) { return a.lastReadAt; });
}

ArticleSortIndicator ArticleSortIndicators::createdAt()
{
    return timeColumn<Article>(QStringLiteral("创建时间"), QStringLiteral("createdAt"), createdAtOf);
}

ArticleSortIndicator ArticleSortIndicators::titlePinyin()
{
    return titlePinyinColumn<Article>(createdAtOf);
}

ArticleSortIndicator ArticleSortIndicators::favouriteAt()
{
    return timeColumn<Article>(QStringLiteral("收藏时间"), QStringLiteral("favouriteAt"), [](const Article &a) { return a.favouriteAt; });
}

ArticleSortIndicator ArticleSortIndicators::recycleStateUpdatedAt()
{
    return timeColumn<Article>(QStringLiteral("删除时间"), QStringLiteral("recycleStateUpdatedAt"),
                      [](const Article &a) { return a.recycleStateUpdatedAt; });
}

ArticleSearchResultSortIndicator ArticleSearchResultSortIndicators::relevance()
{
    return ArticleSearchResultSortIndicator(
        QStringLiteral("默认"), QString(),
        [](const FoundArticle &a, const FoundArticle &b) {
            // Equal scores are settled by id, so two different articles do not tie: with scores 5
            // and 5 and ids 3 and 8, the ids decide.
            const int byScore = threeWay(a.score, b.score);
            return byScore != 0 ? byScore : threeWay(a.id, b.id);
        },
        foundCreatedAt);
}

ArticleSearchResultSortIndicator ArticleSearchResultSortIndicators::createdAt()
{
    return timeColumn<FoundArticle>(QStringLiteral("创建时间"), QStringLiteral("createdAt"), foundCreatedAt);
}

ArticleSearchResultSortIndicator ArticleSearchResultSortIndicators::lastReadAt()
{
    return timeColumn<FoundArticle>(QStringLiteral("阅读时间"), QStringLiteral("lastReadAt"),
                                    [](const FoundArticle &a) { return a.lastReadAt; });
}

ArticleSearchResultSortIndicator ArticleSearchResultSortIndicators::titlePinyin()
{
    return titlePinyinColumn<FoundArticle>(foundCreatedAt);
}

MarkNoteSearchResultSortIndicator MarkNoteSearchResultSortIndicators::relevance()
{
    return MarkNoteSearchResultSortIndicator(
        QStringLiteral("默认"), QString(),
        [](const MarkNoteSearchResult &a, const MarkNoteSearchResult &b) {
            const int byScore = threeWay(a.score(), b.score());
            // A mark note without an id counts as id 0 here, so two such notes with equal scores
            // compare as equal.
            return byScore != 0 ? byScore : threeWay(a.markNote.id.value_or(0), b.markNote.id.value_or(0));
        },
        [](const MarkNoteSearchResult &r) { return r.markNote.createdAt; });
}

MarkNoteSearchResultSortIndicator MarkNoteSearchResultSortIndicators::createdAt()
{
    return MarkNoteSearchResultSortIndicator(
        QStringLiteral("标注时间"), QStringLiteral("createdAt"),
        [](const MarkNoteSearchResult &a, const MarkNoteSearchResult &b) { return threeWay(a.markNote.createdAt, b.markNote.createdAt); },
        [](const MarkNoteSearchResult &r) { return r.markNote.createdAt; });
}

// Computed on the first call and then kept, so the value stays the same even if the time zone
// changes during the run.
qint64 fakeSortPlaceholderDate()
{
    // Qt has no year 0: astronomical year 0 is 1 BC, which QDate calls -1.
    static const qint64 date = QDate(-1, 1, 1).startOfDay().toMSecsSinceEpoch();
    return date;
}

std::optional<SortOptionSetting::Saved> SortOptionSetting::read(const QString &listKey)
{
    // An unset setting and an empty one both give none.
    const std::optional<QString> value = ListSettings::sortOption(listKey).stored();
    if (!value || value->isEmpty())
        return std::nullopt;
    // The sign carries the direction: "-createdAt" gives descending and "createdAt".
    if (value->startsWith(u'-'))
        return Saved{true, value->mid(1)};
    if (value->startsWith(u'+'))
        return Saved{false, value->mid(1)};
    // Text without a sign is taken whole as the column name, ascending.
    return Saved{false, *value};
}

QString SortOptionSetting::account()
{
    return Preference::currentAccount();
}

void SortOptionSetting::write(const QString &listKey, const QString &value)
{
    // The text is stored as given, so the caller puts the sign in front; without a minus, read
    // returns an ascending order.
    ListSettings::sortOption(listKey).set(value);
}

SupportedSortOptions<Article> &SortTables::unreadArticleList()
{
    static SupportedSortOptions<Article> table(QStringLiteral("unread"),
                                               {ArticleSortIndicators::kindUpdatedAt(), ArticleSortIndicators::lastReadAt()});
    return table;
}

SupportedSortOptions<Article> &SortTables::historyArticleList()
{
    // ReadArticleStore and DefaultArticleStore both return this table, so an order saved from one
    // is saved for the other too.
    static SupportedSortOptions<Article> table(
        QStringLiteral("history"),
        {ArticleSortIndicators::createdAt(), ArticleSortIndicators::lastReadAt(), ArticleSortIndicators::titlePinyin()});
    return table;
}

SupportedSortOptions<Article> &SortTables::favouritedArticleList()
{
    static SupportedSortOptions<Article> table(QStringLiteral("favourited"),
                                               {ArticleSortIndicators::favouriteAt(), ArticleSortIndicators::createdAt(),
                                                ArticleSortIndicators::lastReadAt(), ArticleSortIndicators::titlePinyin()});
    return table;
}

SupportedSortOptions<Article> &SortTables::withMarkNoteArticleList()
{
    // The same three columns as the history table, but a separate object under its own key, so
    // resorting one list leaves the other's choice alone.
    static SupportedSortOptions<Article> table(
        QStringLiteral("withMarkNote"),
        {ArticleSortIndicators::createdAt(), ArticleSortIndicators::lastReadAt(), ArticleSortIndicators::titlePinyin()});
    return table;
}

SupportedSortOptions<Article> &SortTables::recycledArticleList()
{
    // RecycledArticleStore asks this object for the order chosen in this run, which relies on
    // every caller getting the same instance.
    static SupportedSortOptions<Article> table(QStringLiteral("recyclebin"),
                                               {ArticleSortIndicators::recycleStateUpdatedAt(), ArticleSortIndicators::createdAt(),
                                                ArticleSortIndicators::lastReadAt(), ArticleSortIndicators::titlePinyin()});
    return table;
}

SupportedSortOptions<FoundArticle> &SortTables::searchArticleList()
{
    static SupportedSortOptions<FoundArticle> table(
        QStringLiteral("search_article"),
        {ArticleSearchResultSortIndicators::relevance(), ArticleSearchResultSortIndicators::createdAt(),
         ArticleSearchResultSortIndicators::lastReadAt(), ArticleSearchResultSortIndicators::titlePinyin()});
    return table;
}

SupportedSortOptions<MarkNoteSearchResult> &SortTables::searchMarkNoteList()
{
    static SupportedSortOptions<MarkNoteSearchResult> table(
        QStringLiteral("search_marknote"),
        {MarkNoteSearchResultSortIndicators::relevance(), MarkNoteSearchResultSortIndicators::createdAt()});
    return table;
}

SupportedSortOptions<MarkNote> &SortTables::markNoteList()
{
    // Each column shows the time it sorts by, so the two differ in both order and displayed date.
    static SupportedSortOptions<MarkNote> table(
        QStringLiteral("marknote_all"),
        {MarkNoteSortIndicator(
             QStringLiteral("标注时间"), QStringLiteral("createdAt"),
             [](const MarkNote &a, const MarkNote &b) { return threeWay(a.createdAt, b.createdAt); },
             [](const MarkNote &m) { return m.createdAt; }),
         MarkNoteSortIndicator(
             QStringLiteral("笔记时间"), QStringLiteral("fNoteUpdatedAt"),
             [](const MarkNote &a, const MarkNote &b) { return threeWay(a.fNoteUpdatedAt, b.fNoteUpdatedAt); },
             [](const MarkNote &m) { return m.fNoteUpdatedAt; })});
    return table;
}
