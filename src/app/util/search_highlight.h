#pragma once

#include "util/search_text.h"

#include <QList>
#include <QString>

#include <optional>

// A text cut into plain and highlighted runs, neighbours of one kind merged.
struct HighlightPiece {
    QString text;
    bool highlighted = false;

    bool operator==(const HighlightPiece &) const = default;
};
using HighlightedText = QList<HighlightPiece>;

// The layouts of a found title and of a snippet around the first match, in UTF-16 code units.
// No cut splits a surrogate pair: a cut that would keeps the whole character.
namespace SearchHighlight {

inline constexpr qsizetype kSnippetLength = 120;

// The whole title, every match highlighted.
HighlightedText buildHighlightTitle(const QString &title, const std::optional<QList<SearchMatch>> &matches);
// Without matches the first 120 units. Otherwise a short lead-in (the text since the last blank
// before the first match, or its first 12 units and "..." when that is far), then the text
// from the first match on up to about 120 units, and "..." when the text goes on.
HighlightedText buildHighlightText(const QString &text, const std::optional<QList<SearchMatch>> &matches);

QString plainText(const HighlightedText &pieces);
// Every piece HTML-escaped, highlighted ones between open and close (mark-up of the caller's).
QString toRichText(const HighlightedText &pieces, const QString &highlightOpen, const QString &highlightClose);

} // namespace SearchHighlight
