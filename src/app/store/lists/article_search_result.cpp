/*
 * Matches a keyword against an article's title, summary and plain text, and turns the matches into
 * highlighted snippets. The match lists feed hasMatched and the choice between the summary's
 * snippet and the text's, which is built on first use and then kept. Once a row's text has been
 * dropped, its matches live on as a bare count.
 */
#include "store/lists/article_search_result.h"

namespace {

bool notEmpty(const std::optional<QList<SearchMatch>> &matches)
{
    return matches && !matches->isEmpty();
}

} // namespace

void ArticleSearchResult::makeSearchMatches(int fields, const SearchKeyword &keyword)
{
    // Cleared together with the list because the score adds the two: 3 matches still counted plus
    // the same 3 found again would give 6.
    contentMatchesCounted = 0;
    contentSnippet.reset();
    contentMatches.reset();
    if ((fields & SearchFields::kContent) && article.contextText)
        contentMatches = Search::find(*article.contextText, keyword);
    matchTitleAndSummary(fields, keyword);
}

void ArticleSearchResult::matchTitleAndSummary(int fields, const SearchKeyword &keyword)
{
    titleMatches.reset();
    summaryMatches.reset();
    const QString title = article.effectiveTitle();
    if ((fields & SearchFields::kTitle) && !title.isEmpty())
        titleMatches = Search::find(title, keyword);
    if ((fields & SearchFields::kSummary) && !article.summary.isEmpty())
        summaryMatches = Search::find(article.summary, keyword);
}

void ArticleSearchResult::matchAgainAfterUpdate(int fields, const SearchKeyword &keyword, const std::optional<QString> &textBefore)
{
    // A dropped text is absent both before and after a title-only update, so the two compare equal
    // and the kept snippet and count survive.
    if (article.contextText != textBefore)
        makeSearchMatches(fields, keyword);
    else
        matchTitleAndSummary(fields, keyword);
}

bool ArticleSearchResult::hasMatched() const
{
    return notEmpty(contentMatches) || contentMatchesCounted > 0 || notEmpty(titleMatches) || notEmpty(summaryMatches);
}

void ArticleSearchResult::clearDisplayParts()
{
    shownTitle.reset();
    summarySnippet.reset();
}

void ArticleSearchResult::keepContentSnippetOnly()
{
    if (!article.contextText)
        return;
    // Has to run first: it reads both the text and the match list that the next lines empty.
    contentSnippet = SearchHighlight::buildHighlightText(*article.contextText, contentMatches);
    article.contextText.reset();
    if (contentMatches) {
        // With 3 matches the count goes from 0 to 3 and the list becomes empty, so the score is
        // unchanged. A second call returns early for lack of text and adds nothing.
        contentMatchesCounted += int(contentMatches->size());
        contentMatches = QList<SearchMatch>();
    }
}

const HighlightedText &ArticleSearchResult::shownSnippet()
{
    if (notEmpty(summaryMatches)) {
        if (!summarySnippet)
            summarySnippet = SearchHighlight::buildHighlightText(article.summary, summaryMatches);
        return *summarySnippet;
    }
    if (!contentSnippet)
        contentSnippet = SearchHighlight::buildHighlightText(article.contextText.value_or(QString()), contentMatches);
    return *contentSnippet;
}

bool ArticleSearchResult::needsStoredText() const
{
    // Mirrors the choices of shownSnippet, which would otherwise build a snippet from an empty
    // string and keep it.
    return !notEmpty(summaryMatches) && !contentSnippet && !article.contextText;
}

void ArticleSearchResult::buildContentSnippet(const std::optional<QString> &storedText, const SearchKeyword &keyword, int fields)
{
    const QString text = storedText.value_or(QString());
    std::optional<QList<SearchMatch>> matches;
    if ((fields & SearchFields::kContent) && keyword.hasWords())
        matches = Search::find(text, keyword);
    contentSnippet = SearchHighlight::buildHighlightText(text, matches);
}
