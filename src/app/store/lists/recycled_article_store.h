#pragma once

#include "store/lists/article_store.h"

// "回收站". The first opening of a run sorts it by deletion time, newest first, whatever order
// was saved for it; a sort chosen later in the run holds until the program ends.
class RecycledArticleStore : public ArticleStore, public ArticleOperatorErasing, public ArticleOperatorRestoring
{
public:
    RecycledArticleStore();

    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("回收站"); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::recycledArticleList(); }
};
