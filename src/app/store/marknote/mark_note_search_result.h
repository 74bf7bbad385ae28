#pragma once

#include "model/mark_note.h"
#include "util/search_text.h"

#include <QList>
#include <QString>

#include <optional>

// One mark note found by a search (with its article's title fields and link), with the
// keyword matches of its text and note and the highlighted texts a result list caches.
struct MarkNoteSearchResult {
    MarkNote markNote;
    std::optional<QList<SearchMatch>> textMatches = std::nullopt;
    std::optional<QList<SearchMatch>> noteMatches = std::nullopt;
    std::optional<QString> highlightedText = std::nullopt;
    std::optional<QString> highlightedNote = std::nullopt;
};
