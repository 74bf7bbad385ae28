#include "store/lists/article_search_result.h"

namespace {

bool notEmpty(const std::optional<QList<SearchMatch>> &matches)
{
    return matches && !matches->isEmpty();
}

} // namespace

void ArticleSearchResult::makeSearchMatches(int fields, const SearchKeyword &keyword)
{
    contentMatches.reset();
    titleMatches.reset();
    summaryMatches.reset();
    if ((fields & SearchFields::kContent) && article.contextText)
        contentMatches = Search::find(*article.contextText, keyword);
    const QString title = article.effectiveTitle();
    if ((fields & SearchFields::kTitle) && !title.isEmpty())
        titleMatches = Search::find(title, keyword);
    if ((fields & SearchFields::kSummary) && !article.summary.isEmpty())
        summaryMatches = Search::find(article.summary, keyword);
}

bool ArticleSearchResult::hasMatched() const
{
    return notEmpty(contentMatches) || notEmpty(titleMatches) || notEmpty(summaryMatches);
}

void ArticleSearchResult::clearDisplayParts()
{
    shownTitle.reset();
    snippet.reset();
}
