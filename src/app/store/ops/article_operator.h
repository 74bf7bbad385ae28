#pragma once

#include "model/article.h"
#include "store/ops/article_operator_groups.h"
#include "util/task.h"
#include "store/ops/article_operator_groups.h"
#include "util/task.h"

#include <optional>

// The process-wide holder of every operation group, for screens that have no list store at
// hand (the reader, the title and summary editors, start-up and import). It outlives login
// and logout and writes whichever database is open.
class ArticleOperator
{
public:
    static ArticleOperator &instance();
    // Erases expired recycled articles whenever a database opens, and creates the welcome
    // article on a first launch.
    static void registerSessionParticipant();

    ArticleOperatorEditing editing;
    ArticleOperatorMarking marking;
    ArticleOperatorReadLater readLater;
    ArticleOperatorRestoring restoring;
    ArticleOperatorRecycling recycling;
    ArticleOperatorErasing erasing;

    // Saves a new article (no id yet) with a new uuid, the kind and favourite type given or
    // else those of the settings, and its times now; counts it and shows it in the current
    // list when that list takes new articles. The stored article with its id.
    Task<Article> createArticle(Article article, std::optional<ArticleKind> kind = std::nullopt,
                                std::optional<int> favouriteType = std::nullopt);

private:
    ArticleOperator() = default;
};
