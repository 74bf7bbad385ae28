/*
 * Turns a Filter into the SQL condition of the favourite and not-favourited article lists, and
 * decides in memory whether a single Article belongs to one of them. Each concrete store passes
 * its fixed Filter to FavouriteHistoryList, whose condition goes to ArticleStore as a where text
 * with bound values. The own() rules express the selection a second time in C++, so a change to a
 * filter needs a matching change there. A new tag choice goes through resetTagFilters, which
 * rebuilds the condition and reloads.
 */
#include "store/lists/favourite_history_stores.h"

#include "sql/statement.h"
#include "db/tag_db.h"

namespace {

const QString kLiveNotRecycled = QStringLiteral("deletedAt IS NULL AND recycleState = 0");

// Lists are matched with LIKE: a "%" or "_" in a uuid must not match other lists.
QString likeContaining(const QString &uuid)
{
    return u'%' + Statement::escapeLike(uuid) + u'%';
}

ArticleStore::Config configFor(QString listKey, const FavouriteHistoryList::Filter &filter,
                               SupportedSortOptions<Article> &sortOptions)
{
    const ActivedSortOption<Article> order = sortOptions.currentSortOption();
    FavouriteHistoryList::Condition condition = FavouriteHistoryList::buildCondition(filter);
    return {order.indicator, order.descending, std::move(listKey), ArticleStore::kPageSize, std::move(condition.where),
            std::move(condition.whereArgs)};
}

} // namespace

// Placeholders and whereArgs must stay in step: the category value is appended before the tag
// values because its part comes first in the final text. The favourite type is an int written
// straight into the text, so it takes no placeholder.
FavouriteHistoryList::Condition FavouriteHistoryList::buildCondition(const Filter &filter, TagFilterMode mode)
{
    Condition c;
    // Without a type the test is "> -1", so rows of type -1 are reached only when the filter names
    // that value, as UnFavouritedArticleStore does.
    const QString favouritePart = filter.favouriteType
                                      ? QStringLiteral("favouriteType = ") + QString::number(*filter.favouriteType)
                                      : QStringLiteral("favouriteType > -1");
    QString categoryPart;
    // A category that is set but empty, like the QString() of UnCategoryArticleStore, selects rows
    // with an empty column, while an unset one drops this part altogether.
    if (filter.category && filter.category->isEmpty()) {
        categoryPart = QStringLiteral("AND categories = ''");
    } else if (filter.category) {
        categoryPart = QStringLiteral("AND categories LIKE ? ESCAPE '\\'");
        c.whereArgs.append(likeContaining(*filter.category));
    }
    QString tagPart;
    if (filter.tags && !filter.tags->isEmpty()) {
        QStringList terms;
        if (filter.includeZeroTag)
            terms.append(QStringLiteral("tags = ''"));
        for (const QString &uuid : *filter.tags) {
            terms.append(QStringLiteral("tags LIKE ? ESCAPE '\\'"));
            c.whereArgs.append(likeContaining(uuid));
        }
        const QString op = mode == TagFilterMode::MatchAll ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        // The parentheses keep an OR chain from loosening the conditions before it. Tags {a, b}
        // with includeZeroTag and MatchOneOf give "AND (tags = '' OR tags LIKE ? OR tags LIKE ?)"
        // and two bound values.
        tagPart = QStringLiteral("AND (") + terms.join(op) + u')';
    } else if (filter.includeZeroTag) {
        tagPart = QStringLiteral("AND tags = ''");
    }
    c.where = kLiveNotRecycled + QStringLiteral(" AND ") + favouritePart + u' ' + categoryPart + u' ' + tagPart;
    return c;
}

// The base is initialised before the members, so configFor still reads filter intact; only
// afterwards is it moved into m_filter.
FavouriteHistoryList::FavouriteHistoryList(QString listKey, Filter filter, SupportedSortOptions<Article> &sortOptions,
                                           bool supportTagFilter)
    : ArticleStore(configFor(std::move(listKey), filter, sortOptions)), m_filter(std::move(filter)),
      m_sortOptions(sortOptions), m_supportTagFilter(supportTagFilter)
{
}

bool FavouriteHistoryList::isLiveFavourite(const Article &a)
{
    return a.id && !a.deletedAt && a.recycleState != 1 && a.favouriteType >= 0;
}

// The current tag choice is not copied, so choosing one tag does not narrow the result to the tags
// that occur beside it.
QList<Tag> FavouriteHistoryList::getAllUsedTags() const
{
    Filter withoutTags;
    withoutTags.category = m_filter.category;
    withoutTags.favouriteType = m_filter.favouriteType;
    const Condition condition = buildCondition(withoutTags);
    return TagDB::getListByUUIDList(ArticleDB::getTagUUIDListInUsing(condition.where, condition.whereArgs));
}

Task<> FavouriteHistoryList::resetTagFilters(bool includeZeroTag, TagFilterMode mode, QStringList tags)
{
    m_filter.tags = std::move(tags);
    m_filter.includeZeroTag = includeZeroTag;
    m_tagFilterMode = mode;
    Condition condition = buildCondition(m_filter, mode);
    // The new condition must be set before the reload, or the old tags would be queried again.
    // Category and favourite type are untouched.
    setWhere(std::move(condition.where), std::move(condition.whereArgs));
    co_await reload();
}

AllFavouritedArticleStore::AllFavouritedArticleStore()
    : FavouriteHistoryList(QStringLiteral("AllFavourited"), {}, SortTables::favouritedArticleList(), true)
{
}

UnCategoryArticleStore::UnCategoryArticleStore()
    : FavouriteHistoryList(QStringLiteral("UnCategory"), {.category = QString(), .includeZeroTag = true},
                           SortTables::favouritedArticleList(), true)
{
}

bool UnCategoryArticleStore::own(const Article &a) const
{
    return isLiveFavourite(a) && a.categories.isEmpty() && a.tags.isEmpty();
}

FavouritedLinksArticleStore::FavouritedLinksArticleStore()
    : FavouriteHistoryList(QStringLiteral("FavouritedLinks"), {.favouriteType = 1}, SortTables::favouritedArticleList(), true)
{
}

bool FavouritedLinksArticleStore::own(const Article &a) const
{
    return isLiveFavourite(a) && a.favouriteType == 1;
}

UnFavouritedArticleStore::UnFavouritedArticleStore()
    : FavouriteHistoryList(QStringLiteral("UnFavourited"), {.favouriteType = -1}, SortTables::historyArticleList(), false)
{
}

bool UnFavouritedArticleStore::own(const Article &a) const
{
    return a.id && !a.deletedAt && a.recycleState != 1 && a.favouriteType < 0;
}

void UnFavouritedArticleStore::insertNewArticle(ArticlePtr article)
{
    // The order matters: own() also proves that id is set, which *article->id relies on. An
    // article already in the list is skipped.
    if (own(*article) && !containsArticle(*article->id))
        mayInsert(std::move(article));
}

SingleCategoryArticleStore::SingleCategoryArticleStore(QString name, QString categoryUUID)
    : FavouriteHistoryList(QStringLiteral("SingleCategory:") + categoryUUID, {.category = categoryUUID},
                           SortTables::favouritedArticleList(), true),
      m_name(std::move(name)), m_uuid(std::move(categoryUUID))
{
}

bool SingleCategoryArticleStore::own(const Article &a) const
{
    return isLiveFavourite(a) && a.categories.contains(m_uuid);
}

SingleTagArticleStore::SingleTagArticleStore(QString name, QString tagUUID)
    : FavouriteHistoryList(QStringLiteral("SingleTag: ") + tagUUID, {.tags = QStringList{tagUUID}},
                           SortTables::favouritedArticleList(), false),
      m_name(std::move(name)), m_uuid(tagUUID)
{
}

bool SingleTagArticleStore::own(const Article &a) const
{
    // The tag comes from the current filter, not from m_uuid, so after setTags the answer follows
    // the first tag of the new list. With no tags nothing belongs.
    const std::optional<QStringList> &tags = filter().tags;
    return isLiveFavourite(a) && tags && !tags->isEmpty() && a.tags.contains(tags->first());
}
