#include "store/lists/article_search_result.h"

namespace {

bool notEmpty(const std::optional<QList<SearchMatch>> &matches)
{
    return matches && !matches->isEmpty();
}

} // namespace

void ArticleSearchResult::makeSearchMatches(int fields, const SearchKeyword &keyword)
{
    contentMatchesCutAway = 0;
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

void ArticleSearchResult::matchAgainAfterUpdate(int fields, const SearchKeyword &keyword, const std::optional<QString> &textBefore)
{
    if (article.contextText != textBefore) {
        makeSearchMatches(fields, keyword);
        return;
    }
    std::optional<QList<SearchMatch>> keptContent = std::move(contentMatches);
    const int keptCutAway = contentMatchesCutAway;
    makeSearchMatches(fields & ~SearchFields::kContent, keyword);
    if (fields & SearchFields::kContent) {
        contentMatches = std::move(keptContent);
        contentMatchesCutAway = keptCutAway;
    }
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

void ArticleSearchResult::keepSnippetText()
{
    if (!article.contextText)
        return;
    const QString &text = *article.contextText;
    // The snippet reads from the first match on until about 120 units are shown, a match
    // at most going past that; one unit more tells whether "..." follows.
    qsizetype end = SearchHighlight::kSnippetLength + 2;
    if (contentMatches && !contentMatches->isEmpty()) {
        qsizetype longest = 0;
        for (const SearchMatch &match : std::as_const(*contentMatches))
            longest = qMax(longest, match.end - match.start);
        end = contentMatches->first().start + SearchHighlight::kSnippetLength + longest + 2;
    }
    if (end >= text.size())
        return;
    if (text.at(end - 1).isHighSurrogate())
        ++end;
    article.contextText = text.left(end);
    if (!contentMatches)
        return;
    // The first match past the cut stays: the snippet asks whether more matches follow.
    qsizetype firstOut = 0;
    while (firstOut < contentMatches->size() && contentMatches->at(firstOut).end <= end)
        ++firstOut;
    const qsizetype keep = qMin(contentMatches->size(), firstOut + 1);
    contentMatchesCutAway += int(contentMatches->size() - keep);
    contentMatches->resize(keep);
}
