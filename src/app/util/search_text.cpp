/*
 * Builds the regular expression for a search query, finds its matches in a text, and extracts
 * searchable text from HTML. SearchKeyword::build() escapes the words of the query and joins them
 * as alternatives, and Search::find() runs the result over a text. The HTML path drops tags and
 * collapses blanks in one scan, then replaces entities in what is left. One entity table supplies
 * both the expression that finds entities and the values put in their place.
 */
#include "util/search_text.h"

#include "util/text_utils.h"
#include "util/unicode_space.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr QStringView kEscapedCharacters = u"$()*+-.?[\\]";

// Puts a backslash before each unit of the set above, so that it is matched literally: "c++"
// becomes "c\+\+".
QString escapeWord(QStringView word)
{
    QString escaped;
    escaped.reserve(word.size() * 2);
    for (QChar c : word) {
        if (kEscapedCharacters.contains(c))
            escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

bool isInsideSurrogatePair(const QString &text, qsizetype index)
{
    return index > 0 && index < text.size() && text.at(index - 1).isHighSurrogate() && text.at(index).isLowSurrogate();
}

// The 31 names whose tags separate words. Exact, lower case: "P" and "th" do not count.
constexpr std::array<QStringView, 31> kBlockTags{
    u"p",     u"div",   u"h1",     u"h2",      u"h3",    u"h4",         u"h5", u"h6",
    u"ul",    u"ol",    u"li",     u"br",      u"hr",    u"header",     u"footer",
    u"article", u"pre", u"table",  u"tbody",   u"thead", u"td",         u"tr",
    u"tfoot", u"blockquote", u"dt", u"dd",     u"dl",    u"summary",    u"details",
    u"nav",   u"section"};

bool isBlockTag(QStringView name)
{
    for (QStringView blockTag : kBlockTags) {
        if (blockTag == name)
            return true;
    }
    return false;
}

bool isTagSpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// One pass over the code units; the position is the unit last consumed.
class InnerText
{
public:
    explicit InnerText(const QString &s) : m_s(s), m_length(s.size()) {}

    // Text goes through the buffer unit by unit and tags are skipped: "a<br>b" gives "a b", but
    // "a<i>b</i>" gives "ab". A "<" whose tag never closes ends the scan and the text before it is
    // kept, so "1 <2" gives "1".
    QString trim()
    {
        m_buf.reserve(m_length);
        while (hasNext()) {
            const char16_t c = m_s.at(++m_position).unicode();
            if (c != u'<')
                m_buf.writeCharCode(c);
            else if (!consumeTag())
                break;
        }
        return m_buf.toString();
    }

private:
    bool hasNext() const { return m_position + 1 < m_length; }
    char16_t next() const { return m_s.at(m_position + 1).unicode(); }

    void skipTagSpace()
    {
        while (hasNext() && isTagSpace(next()))
            ++m_position;
    }

    // After "<": false when the text ends inside the tag, which ends the scan.
    bool consumeTag()
    {
        skipTagSpace();
        if (!hasNext())
            return false;
        if (next() == u'/')
            ++m_position;
        // The name ends at a blank, "/" or ">", so "<br/>" gives "br". As a leading "/" was
        // skipped, "</p>" gives "p" and closing tags separate words too.
        const qsizetype nameStart = m_position + 1;
        while (hasNext() && !isTagSpace(next()) && next() != u'/' && next() != u'>')
            ++m_position;
        const QStringView name = QStringView(m_s).sliced(nameStart, m_position + 1 - nameStart);
        skipTagSpace();
        if (!name.isEmpty() && isBlockTag(name))
            m_buf.writeCharCode(u' ');
        // The first ">" ends the tag, inside a quoted attribute value too.
        const qsizetype close = m_s.indexOf(u'>', m_position + 1);
        if (close < 0)
            return false;
        m_position = close;
        return true;
    }

    // Held by reference: the string must outlive this object.
    const QString &m_s;
    const qsizetype m_length;
    // One before the first unit, so that the first increment lands on 0.
    qsizetype m_position = -1;
    SingleSpaceStringBuffer m_buf;
};

const std::array<std::pair<QStringView, QStringView>, 26> &htmlEntityTable()
{
    // Numeric references are looked up like names, not computed, so one that is not listed, such
    // as "&#65;", stays in the text as written.
    static constexpr std::array<std::pair<QStringView, QStringView>, 26> kTable{{
        {u"&nbsp;", u" "},  {u"&#160;", u" "},  {u"&lt;", u"<"},     {u"&#60;", u"<"},   {u"&gt;", u">"},
        {u"&#62;", u">"},   {u"&amp;", u"&"},   {u"&#38;", u"&"},    {u"&quot;", u"\""}, {u"&#34;", u"\""},
        {u"&apos;", u"'"},  {u"&#39;", u"'"},   {u"&cent;", u"¢"},   {u"&#162;", u"¢"},  {u"&pound;", u"£"},
        {u"&#163;", u"£"},  {u"&yen;", u"¥"},   {u"&#165;", u"¥"},   {u"&euro;", u"€"},  {u"&#8364;", u"€"},
        {u"&copy;", u"©"},  {u"&#169;", u"©"},  {u"&reg;", u"®"},    {u"&#174;", u"®"},  {u"&dollar;", u"$"},
        {u"&#36;", u"$"},
    }};
    return kTable;
}

QStringView entityValue(QStringView entity)
{
    for (const auto &[name, value] : htmlEntityTable()) {
        if (name == entity)
            return value;
    }
    return {};
}

} // namespace

bool SearchKeyword::build(const QString &given)
{
    // Text cut in the middle of an emoji must not make the expression fail to compile.
    const QString query = replaceLoneSurrogates(given);
    // Results of an earlier build() are cleared first, so the object can be reused and a query of
    // blanks leaves no old expression behind.
    m_text = query;
    m_errorString.clear();
    m_regExp = QRegularExpression();
    m_words.clear();

    QStringList escaped;
    for (QStringView part : QStringView(query).split(u' ')) {
        const QStringView word = trimUnicodeWhiteSpace(part);
        // Doubled blanks give empty parts. They are dropped, because an empty alternative would
        // match at every position. "foo  a+b" gives the words "foo" and "a+b" and the expression
        // "foo|a\+b".
        if (!word.isEmpty()) {
            m_words.append(word.toString());
            escaped.append(escapeWord(word));
        }
    }
    m_hasWords = !m_words.isEmpty();
    // A query without words is no failure: find() answers it with an empty list.
    if (!m_hasWords)
        return true;

    // No Unicode properties, no multi-line: "^" is the start of the whole text.
    m_regExp = QRegularExpression(escaped.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    if (!m_regExp.isValid()) {
        m_errorString = m_regExp.errorString();
        return false;
    }
    m_regExp.optimize();
    return true;
}

void SingleSpaceStringBuffer::writeCharCode(char16_t code)
{
    if (code == u' ' || code == u'\n' || code == u'\r' || code == u'\t') {
        // Blanks at the start are dropped and a run of them keeps one, always as a space: " a \n
        // b" is stored as "a b".
        if (m_buffer.isEmpty() || m_lastWasBlank)
            return;
        m_buffer.append(u' ');
        m_lastWasBlank = true;
        return;
    }
    m_buffer.append(QChar(code));
    m_lastWasBlank = false;
}

QString SingleSpaceStringBuffer::toString() const
{
    // A blank at the end stays in the buffer, since more text may follow it, and is cut only from
    // this copy.
    QString text = m_buffer;
    text.truncate(trimUnicodeWhiteSpaceEnd(m_buffer).size());
    return text;
}

namespace Search {

std::optional<QList<SearchMatch>> find(const QString &text, const SearchKeyword &keyword)
{
    // A null text gives no list at all, which callers can tell from an empty list, where nothing
    // was found.
    if (text.isNull())
        return std::nullopt;
    QList<SearchMatch> matches;
    if (!keyword.hasWords() || !keyword.isValid())
        return matches;
    qsizetype offset = 0;
    // The first call checks the text once; checking it again on every later call would make a
    // text of many matches quadratic.
    QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption;
    while (offset <= text.size()) {
        const QRegularExpressionMatch match = keyword.regExp().match(text, offset, QRegularExpression::NormalMatch, options);
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
        if (!match.hasMatch())
            break;
        const SearchMatch found{match.capturedStart(), match.capturedEnd()};
        matches.append(found);
        // The next search starts where this match ended, so the list is sorted and has no
        // overlaps: "aa" in "aaaa" gives 0 to 2 and 2 to 4.
        offset = found.end;
        if (found.end == found.start) {
            // An empty match leaves offset where it was and would be found again for ever, so the
            // search has to step on.
            ++offset;
            // The engine cannot resume between the halves of a surrogate pair.
            if (isInsideSurrogatePair(text, offset))
                ++offset;
        }
    }
    return matches;
}

QString getInnerTextFromHTMLCode(const QString &html)
{
    if (html.isNull())
        return {};
    // Entities come after the tags, so "&lt;b&gt;" ends up as the text "<b>" and is not removed as
    // a tag.
    return replaceHTMLEntities(InnerText(html).trim());
}

QString replaceHTMLEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString result;
    result.reserve(text.size());
    // The end of the source text already taken over. For "a&lt;b" the loop appends "a" and "<" and
    // sets this to 5, and the append after the loop adds "b". Replaced text is not scanned again:
    // "&amp;lt;" becomes "&lt;".
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = HTMLEntitiesReplaceRegexp().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result.append(QStringView(text).sliced(copied, match.capturedStart() - copied));
        result.append(entityValue(match.capturedView()));
        copied = match.capturedEnd();
    }
    result.append(QStringView(text).sliced(copied));
    return result;
}

const QRegularExpression &HTMLEntitiesReplaceRegexp()
{
    // Built once, at the first call, from the same table that entityValue() searches, so each
    // match has a value. The names hold no characters special to the expression and go in
    // unescaped.
    static const QRegularExpression kRegExp = [] {
        QStringList alternatives;
        for (const auto &entry : htmlEntityTable())
            alternatives.append(entry.first.toString());
        QRegularExpression re(QStringLiteral("(") + alternatives.join(u'|') + QStringLiteral(")"));
        re.optimize();
        return re;
    }();
    return kRegExp;
}

} // namespace Search
