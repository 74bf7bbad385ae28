#pragma once

#include "model/mark_note.h"
#include "util/search_highlight.h"
#include "util/search_text.h"

#include <QList>

#include <optional>

// One mark note found by a search (read with its article's title fields and link), with the
// matches in its text and in its note.
struct MarkNoteSearchResult {
    MarkNote markNote;
    std::optional<QList<SearchMatch>> textMatches = std::nullopt;
    std::optional<QList<SearchMatch>> noteMatches = std::nullopt;
    // Built once for the list.
    std::optional<HighlightedText> highlightedText = std::nullopt;
    std::optional<HighlightedText> highlightedNote = std::nullopt;

    // Text and note matches, one each.
    int score() const
    {
        const auto count = [](const std::optional<QList<SearchMatch>> &matches) { return matches ? int(matches->size()) : 0; };
        return count(textMatches) + count(noteMatches);
    }
};
