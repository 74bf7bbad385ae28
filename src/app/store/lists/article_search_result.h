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

// The score of an article found by a search: plain-text matches, plus title and summary
// matches counted twice.
inline int searchScore(int contentMatches, int titleMatches, int summaryMatches)
{
    return contentMatches + 2 * titleMatches + 2 * summaryMatches;
}

// One article of a search's result as its list orders it: what the orders and a row's date
// need, and the score. A search of a library finds tens of thousands; the rest of a row
// (ArticleSearchResult) is read when the row is shown.
struct FoundArticle {
    qint64 id = 0;
    qint64 createdAt = 0;
    qint64 lastReadAt = 0;
    QString titlePinYin;
    int score = 0;
};

// One article found by a search, with its keyword matches in the plain text, the effective
// title and the summary; a list is absent when that part was not searched or is empty.
struct ArticleSearchResult {
    Article article;
    std::optional<QList<SearchMatch>> contentMatches;
    std::optional<QList<SearchMatch>> titleMatches;
    std::optional<QList<SearchMatch>> summaryMatches;
    // Matches of the plain text counted in the score though no longer listed, since the text
    // itself is gone (keepContentSnippetOnly).
    int contentMatchesCounted = 0;
    // Built once for the list and kept until the article changes.
    std::optional<HighlightedText> shownTitle;
    std::optional<HighlightedText> summarySnippet;
    // Kept until the text changes; built when the row is read, in place of the text.
    std::optional<HighlightedText> contentSnippet;

    int score() const
    {
        const auto count = [](const std::optional<QList<SearchMatch>> &matches) { return matches ? int(matches->size()) : 0; };
        return searchScore(count(contentMatches) + contentMatchesCounted, count(titleMatches), count(summaryMatches));
    }

    // Sets all three lists anew for the fields (SearchFields bits).
    void makeSearchMatches(int fields, const SearchKeyword &keyword);
    // After an update of the article: the title and summary are matched anew, the plain text
    // only when the update changed it, since a found article no longer holds its text.
    void matchAgainAfterUpdate(int fields, const SearchKeyword &keyword, const std::optional<QString> &textBefore);
    void matchTitleAndSummary(int fields, const SearchKeyword &keyword);
    bool hasMatched() const;
    // A shown row keeps of its plain text only the snippet and the number of matches, not
    // pages. The text is gone until an update brings one.
    void keepContentSnippetOnly();
    // The snippet a row shows: of the summary when it matched, else of the plain text.
    const HighlightedText &shownSnippet();
    // Whether shownSnippet needs the stored plain text, which the result no longer holds.
    bool needsStoredText() const;
    // The plain text's snippet, matched with the keyword in the fields, from the text as stored.
    void buildContentSnippet(const std::optional<QString> &storedText, const SearchKeyword &keyword, int fields);
    void clearDisplayParts();
};
