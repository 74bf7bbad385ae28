/*
 * Turns match positions into plain and highlighted pieces, for a whole title or for a snippet, and
 * joins such pieces into plain or rich text. Both builders add text through append(), which drops
 * empty strings and merges neighbours of one kind, so the two kinds alternate. They expect the
 * matches sorted by start.
 */
#include "util/search_highlight.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

// A cut at end that would leave a high surrogate without its low half moves one unit on.
qsizetype mendCut(const QString &text, qsizetype end)
{
    // end is the index after the last unit kept: in "a" plus an emoji of two units, a cut at 2
    // becomes 3.
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        return end + 1;
    return end;
}

void append(HighlightedText &pieces, const QString &text, bool highlighted)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && pieces.last().highlighted == highlighted) {
        pieces.last().text += text;
        return;
    }
    pieces.append(HighlightPiece{text, highlighted});
}

// Walks back from the match to the last blank and returns what lies between. In "see foobar" with
// a match at 7, p stops on the blank at 3, steps to 4, and the lead-in is "foo". start must lie
// inside the text.
QString leadIn(const QString &text, qsizetype start)
{
    qsizetype p = start;
    int steps = 0;
    while (p > 0 && text.at(p) != u' ') {
        --p;
        ++steps;
    }
    if (p < text.size() && text.at(p) == u' ')
        ++p;
    // True only when the match itself begins with a blank: it needs no lead-in.
    if (p > start)
        return {};
    if (steps <= 20)
        return text.mid(p, start - p);
    // With 30 units and no blank before the match, this gives the first 12 units and "...".
    return text.mid(p, mendCut(text, p + 12) - p) + kEllipsis;
}

} // namespace

HighlightedText SearchHighlight::buildHighlightTitle(const QString &title, const std::optional<QList<SearchMatch>> &matches)
{
    HighlightedText pieces;
    qsizetype at = 0;
    if (matches) {
        for (const SearchMatch &match : *matches) {
            // A match that overlaps the one before it, or runs past the title, adds no highlight;
            // at stays where it was.
            if (match.start < at || match.end > title.size())
                continue;
            append(pieces, title.mid(at, match.start - at), false);
            append(pieces, title.mid(match.start, match.end - match.start), true);
            at = match.end;
        }
    }
    append(pieces, title.mid(at), false);
    return pieces;
}

HighlightedText SearchHighlight::buildHighlightText(const QString &text, const std::optional<QList<SearchMatch>> &matches)
{
    HighlightedText pieces;
    // A first match at or past the end counts as none, which also keeps leadIn() inside the text.
    if (!matches || matches->isEmpty() || matches->first().start >= text.size()) {
        append(pieces, text.left(mendCut(text, qMin(text.size(), kSnippetLength))), false);
        return pieces;
    }
    const QList<SearchMatch> &found = *matches;
    const qsizetype length = text.size();
    const QString lead = leadIn(text, found.first().start);
    append(pieces, lead, false);
    qsizetype running = lead.size();
    qsizetype pos = found.first().start;
    qsizetype next = 0;
    QString plain;
    while (pos < length) {
        // Passes over matches that start behind pos, such as those inside a range already shown.
        while (next < found.size() && found.at(next).start < pos)
            ++next;
        if (next < found.size() && found.at(next).start == pos) {
            const SearchMatch &match = found.at(next);
            append(pieces, plain, false);
            plain.clear();
            append(pieces, text.mid(match.start, match.end - match.start), true);
            running += match.end - match.start;
            pos = match.end;
            // While the count is within the limit and a match remains, the walk goes on towards
            // it. Otherwise this highlight is the last and only the tail is left to add.
            if (next + 1 < found.size() && running <= kSnippetLength) {
                ++next;
                continue;
            }
            if (running < kSnippetLength) {
                // With running at 100 the tail takes up to 20 more units, or 21 when the cut would
                // split a pair.
                const qsizetype tailEnd = mendCut(text, qMin(length, match.end + (kSnippetLength - running)));
                append(pieces, text.mid(match.end, tailEnd - match.end), false);
            }
            if (match.end < length)
                append(pieces, kEllipsis, false);
            return pieces;
        }
        plain += text.at(pos);
        ++pos;
        ++running;
        // Both halves of a pair are taken in one step, so the cut below cannot fall between them;
        // the count may then reach 121.
        if (text.at(pos - 1).isHighSurrogate() && pos < length && text.at(pos).isLowSurrogate()) {
            plain += text.at(pos);
            ++pos;
            ++running;
        }
        if (running >= kSnippetLength) {
            append(pieces, plain + kEllipsis, false);
            return pieces;
        }
    }
    append(pieces, plain, false);
    return pieces;
}

QString SearchHighlight::plainText(const HighlightedText &pieces)
{
    QString text;
    for (const HighlightPiece &piece : pieces)
        text += piece.text;
    return text;
}

QString SearchHighlight::toRichText(const HighlightedText &pieces, const QString &highlightOpen, const QString &highlightClose)
{
    QString html;
    for (const HighlightPiece &piece : pieces) {
        if (piece.highlighted)
            html += highlightOpen + piece.text.toHtmlEscaped() + highlightClose;
        else
            html += piece.text.toHtmlEscaped();
    }
    return html;
}
