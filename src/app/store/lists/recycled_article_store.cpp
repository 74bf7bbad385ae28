#include "store/lists/recycled_article_store.h"

RecycledArticleStore::RecycledArticleStore()
    : ArticleStore({ArticleSortIndicators::recycleStateUpdatedAt(), true, QStringLiteral("Recycled"), kPageSize,
                    QStringLiteral("deletedAt IS NULL AND recycleState = 1"), {}})
{
}

bool RecycledArticleStore::own(const Article &a) const
{
    return a.id && !a.deletedAt && a.recycleState == 1;
}
