#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// A search query as one case-insensitive expression: the query's words, split at blanks, as
// alternatives. Most expression characters are escaped, but "^", "{", "}" and "|" keep their
// meaning, so "a|b" finds either and "^x" only finds x at the start of a text.
class SearchKeyword
{
public:
    // False when the expression does not compile (a word such as "{2}"); errorString() says
    // why and the keyword then matches nothing.
    bool build(const QString &query);

    // The query as given to build, a lone surrogate half replaced as the link road does.
    const QString &text() const { return m_text; }
    const QRegularExpression &regExp() const { return m_regExp; }
    // The words of the query, as typed.
    const QStringList &words() const { return m_words; }
    // Without words (an empty or blank query) the keyword matches nothing.
    bool hasWords() const { return m_hasWords; }
    bool isValid() const { return m_errorString.isEmpty(); }
    const QString &errorString() const { return m_errorString; }

private:
    QString m_text;
    QStringList m_words;
    QRegularExpression m_regExp;
    bool m_hasWords = false;
    QString m_errorString;
};

// Offsets in UTF-16 code units; end is exclusive.
struct SearchMatch
{
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const SearchMatch &) const = default;
};

// Collects characters, folding every run of blank, line feed, carriage return and tab into
// one blank and never starting with one.
class SingleSpaceStringBuffer
{
public:
    void reserve(qsizetype size) { m_buffer.reserve(size); }
    void writeCharCode(char16_t code);
    // The content without trailing white space in the Unicode sense.
    QString toString() const;

private:
    QString m_buffer;
    bool m_lastWasBlank = false;
};

namespace Search {

// All non-overlapping matches, by position; after an empty match the search goes on one
// character later. No list for a null text.
std::optional<QList<SearchMatch>> find(const QString &text, const SearchKeyword &keyword);

// The plain text stored beside article HTML. A one-pass scanner, not a parser: tags vanish,
// block tags leave one blank, white space folds, and only the entities of the table below
// are decoded. Script and style text stays. Null for a null text.
QString getInnerTextFromHTMLCode(const QString &html);

// One pass over the text with the entity expression; replacements are not scanned again.
QString replaceHTMLEntities(const QString &text);

// The 26 entities as alternatives, in table order, case-sensitive.
const QRegularExpression &HTMLEntitiesReplaceRegexp();

} // namespace Search
