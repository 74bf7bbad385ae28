#pragma once

#include "model/article.h"
#include "util/search_text.h"

#include <QList>

#include <optional>

// One article found by a search, with its keyword matches in the plain text, the effective
// title and the summary; a list is absent when that part was not searched or is empty.
struct ArticleSearchResult {
    Article article;
    std::optional<QList<SearchMatch>> contentMatches;
    std::optional<QList<SearchMatch>> titleMatches;
    std::optional<QList<SearchMatch>> summaryMatches;

    // Plain-text matches, plus title and summary matches counted twice.
    int score() const
    {
        const auto count = [](const std::optional<QList<SearchMatch>> &matches) { return matches ? int(matches->size()) : 0; };
        return count(contentMatches) + 2 * count(titleMatches) + 2 * count(summaryMatches);
    }
};
