#pragma once

#include "model/article.h"
#include "util/search_highlight.h"
#include "util/search_text.h"

#include <QList>

#include <optional>

// The fields a search looks in: title 1, summary 2, content 4.
namespace SearchFields {
inline constexpr int kTitle = 1;
inline constexpr int kSummary = 2;
inline constexpr int kContent = 4;
inline constexpr int kAll = kTitle | kSummary | kContent;
} // namespace SearchFields

// One article found by a search, with its keyword matches in the plain text, the effective
// title and the summary; a list is absent when that part was not searched or is empty.
struct ArticleSearchResult {
    Article article;
    std::optional<QList<SearchMatch>> contentMatches;
    std::optional<QList<SearchMatch>> titleMatches;
    std::optional<QList<SearchMatch>> summaryMatches;
    // Matches of the plain text counted in the score but cut away with the text the snippet
    // never shows (keepSnippetText).
    int contentMatchesCutAway = 0;
    // Built once for the list and kept until the article changes.
    std::optional<HighlightedText> shownTitle;
    std::optional<HighlightedText> snippet;

    // Plain-text matches, plus title and summary matches counted twice.
    int score() const
    {
        const auto count = [](const std::optional<QList<SearchMatch>> &matches) { return matches ? int(matches->size()) : 0; };
        return count(contentMatches) + contentMatchesCutAway + 2 * count(titleMatches) + 2 * count(summaryMatches);
    }

    // Sets all three lists anew for the fields (SearchFields bits).
    void makeSearchMatches(int fields, const SearchKeyword &keyword);
    // After an update of the article: the title and summary are matched anew, the plain text
    // only when the update changed it, since a kept text is only the snippet's part of it.
    void matchAgainAfterUpdate(int fields, const SearchKeyword &keyword, const std::optional<QString> &textBefore);
    bool hasMatched() const;
    // A found article keeps of its plain text only what its snippet can show: the beginning up
    // to a little past the snippet's end, so that the snippet comes out as it would from the
    // whole text. A library's results then hold a few hundred bytes of text each, not pages.
    void keepSnippetText();
    void clearDisplayParts();
};
