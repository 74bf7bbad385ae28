#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

class SearchKeyword;

// Counts a keyword's matches in stored UTF-8 text without decoding it or running the
// expression, finding them as Search::find does on the decoded text: leftmost first, the
// earlier word on a tie, never overlapping. That holds for words of plain ASCII and of
// characters without case (Chinese, Japanese and Korean with their punctuation), which is what
// most searches type; a search of a whole library then reads each text once, as bytes.
//
// Keeps a buffer of its own: one scanner per thread.
class Utf8KeywordScanner
{
public:
    // None for a keyword the bytes cannot answer for: a word that keeps an expression character
    // ("^", "{", "}", "|") or holds a character of a script with case beyond ASCII.
    static std::optional<Utf8KeywordScanner> forKeyword(const SearchKeyword &keyword);

    struct Scan {
        // False when the text holds a character that folds onto one of the words' letters though
        // it is not ASCII (the Kelvin sign, the long s): only the decoded text can tell then.
        bool decided = true;
        int count = 0;
    };
    Scan scan(QByteArrayView text);

private:
    QList<QByteArray> m_words; // UTF-8, ASCII letters in lower case
    bool m_foldsLetters = false;
    bool m_hasKOrS = false;
    QByteArray m_folded;
};
