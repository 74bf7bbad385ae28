#include "store/lists/recycled_article_store.h"

namespace {

// Each run opens the bin by deletion time, newest first; a sort chosen since then is kept.
ActivedSortOption<Article> openingOrder()
{
    return SortTables::recycledArticleList().chosenThisRun().value_or(
        ActivedSortOption<Article>{ArticleSortIndicators::recycleStateUpdatedAt(), true});
}

ArticleStore::Config configWith(const ActivedSortOption<Article> &order)
{
    return {order.indicator, order.descending, QStringLiteral("Recycled"), ArticleStore::kPageSize,
            QStringLiteral("deletedAt IS NULL AND recycleState = 1"), {}};
}

} // namespace

RecycledArticleStore::RecycledArticleStore() : ArticleStore(configWith(openingOrder()))
{
}

bool RecycledArticleStore::own(const Article &a) const
{
    return a.id && !a.deletedAt && a.recycleState == 1;
}
