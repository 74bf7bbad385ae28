/*
 * Turns selector text into lists of alternatives and tests elements against them by climbing their
 * ancestors. Selector::parse hands the text to a SelectorParser, a recursive-descent reader whose
 * methods share one position and one error slot: run splits at commas, parseComplex at
 * combinators, and parseCompound gathers the tests for a single element. One failure anywhere
 * makes the whole result null. Matching starts from the last compound and works leftwards, and the
 * select methods apply it to a subtree in document order.
 */
#include "html/html_selector.h"

namespace Html {

namespace {

// Just these five ASCII characters. QChar::isSpace would also take U+00A0, which counts as a name
// character here.
bool isSelectorSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isNameStart(QChar c)
{
    // Everything from U+0080 up passes, including both halves of a surrogate pair, so a name with
    // characters beyond U+FFFF is not cut in two.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

// Folds both sides, because names in the tree can hold SVG's camel case: a parsed "viewbox" has to
// find "viewBox".
bool equalsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a.at(i), y = b.at(i);
        if (x >= u'A' && x <= u'Z')
            x = QChar(x.unicode() + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = QChar(y.unicode() + (u'a' - u'A'));
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Good for one run, since position and error are not reset. It only views the text, which must
// stay alive until run returns.
class SelectorParser
{
public:
    explicit SelectorParser(QStringView text) : m_text(text) {}

    std::optional<Selector> run(QString *errorMessage)
    {
        Selector selector;
        skipSpace();
        do {
            skipSpace();
            // A null result comes with m_error set, so leaving the loop here leads to the error
            // branch below. Empty text ends up there, and so does a trailing comma as in "a,".
            std::optional<Selector::Complex> complex = parseComplex();
            if (!complex)
                break;
            selector.m_alternatives.append(*complex);
            skipSpace();
        } while (consume(u','));
        // Catches what parseComplex left unread: in "a!" it returns after "a", and the "!" is
        // neither a comma nor the end.
        if (m_error.isEmpty() && !atEnd())
            fail(QStringLiteral("unexpected character"));
        if (!m_error.isEmpty()) {
            // The selector text is filled in last, because a "%2" inside it would otherwise be
            // replaced by a later arg call.
            if (errorMessage)
                *errorMessage = QStringLiteral("%1 at %2 in selector \"%3\"").arg(m_error).arg(m_pos).arg(m_text);
            return std::nullopt;
        }
        return selector;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end this is the null QChar, which none of the character tests accept, so callers can
    // compare it without asking atEnd first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool consume(QChar c)
    {
        if (atEnd() || peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool skipSpace()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isSelectorSpace(peek()))
            ++m_pos;
        return m_pos > start;
    }
    void fail(const QString &message)
    {
        // Reading can go on a little after a failure, as in parseAttributeTest; the first message
        // names the cause and must not be replaced by a follow-up.
        if (m_error.isEmpty())
            m_error = message;
    }

    std::optional<Selector::Complex> parseComplex()
    {
        Selector::Complex complex;
        std::optional<Selector::Compound> compound = parseCompound();
        if (!compound)
            return std::nullopt;
        complex.compounds.append(*compound);
        for (;;) {
            // What a blank means depends on what comes next: in "a > b" it only surrounds the ">",
            // in "a , b" or "a " it ends this alternative, and in "a b" it is the descendant
            // combinator itself.
            const bool hadSpace = skipSpace();
            Selector::Combinator combinator;
            if (consume(u'>')) {
                skipSpace();
                combinator = Selector::Combinator::Child;
            } else if (hadSpace && !atEnd() && peek() != u',') {
                combinator = Selector::Combinator::Descendant;
            } else {
                return complex;
            }
            compound = parseCompound();
            if (!compound)
                return std::nullopt;
            // Both lists grow together and only once the right-hand compound has parsed, so there
            // is one compound more than there are combinators. matchesComplex indexes by that
            // rule.
            complex.combinators.append(combinator);
            complex.compounds.append(*compound);
        }
    }

    std::optional<Selector::Compound> parseCompound()
    {
        Selector::Compound compound;
        // Tells "*" from no selector at all: both leave the compound empty, but only the first is
        // valid.
        bool any = false;
        if (consume(u'*')) {
            any = true;
        } else if (startsIdentifier()) {
            compound.tagName = asciiLower(parseIdentifier());
            any = true;
        }
        for (;;) {
            if (consume(u'#')) {
                compound.ids.append(requireIdentifier());
            } else if (consume(u'.')) {
                compound.classes.append(requireIdentifier());
            } else if (consume(u'[')) {
                compound.attributes.append(parseAttributeTest());
            } else {
                break;
            }
            any = true;
            if (!m_error.isEmpty())
                return std::nullopt;
        }
        if (!any) {
            fail(QStringLiteral("expected a selector"));
            return std::nullopt;
        }
        return compound;
    }

    Selector::AttributeTest parseAttributeTest()
    {
        Selector::AttributeTest test;
        skipSpace();
        test.name = asciiLower(requireIdentifier());
        skipSpace();
        // Without "=" the value stays null and "[a]" tests for presence. [a=""] sets an empty
        // value instead and matches only an attribute that is empty.
        if (consume(u'=')) {
            skipSpace();
            if (peek() == u'"' || peek() == u'\'')
                test.value = parseString();
            else
                test.value = requireIdentifier();
            skipSpace();
        }
        if (!consume(u']'))
            fail(QStringLiteral("expected \"]\""));
        return test;
    }

    // Looks ahead without moving. "#x", "#-x" and "#--1" have valid names; "#1" and "#-1" do not,
    // because a digit cannot come first unless it is escaped.
    bool startsIdentifier() const
    {
        QChar first = peek();
        qsizetype next = m_pos + 1;
        if (first == u'-') {
            if (next >= m_text.size())
                return false;
            first = m_text.at(next);
            ++next;
            if (first == u'-')
                return true;
        }
        if (first == u'\\')
            return next < m_text.size() && m_text.at(next) != u'\n';
        return isNameStart(first);
    }

    QString requireIdentifier()
    {
        if (!startsIdentifier()) {
            fail(QStringLiteral("expected a name"));
            return {};
        }
        return parseIdentifier();
    }

    // Expects startsIdentifier to have said yes; otherwise the name can come back empty.
    QString parseIdentifier()
    {
        QString name;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'\\') {
                ++m_pos;
                appendEscape(name);
            } else if (isNameChar(c)) {
                name.append(c);
                ++m_pos;
            } else {
                break;
            }
        }
        return name;
    }

    QString parseString()
    {
        const QChar quote = peek();
        ++m_pos;
        QString value;
        while (!atEnd()) {
            const QChar c = peek();
            ++m_pos;
            if (c == quote)
                return value;
            // A bare line end leaves the loop and is reported as an unterminated string.
            if (c == u'\n')
                break;
            if (c != u'\\') {
                value.append(c);
            } else if (consume(u'\n')) {
                // An escaped line end continues the string.
            } else if (!atEnd()) {
                appendEscape(value);
            }
        }
        fail(QStringLiteral("unterminated string"));
        return value;
    }

    // After a backslash: up to six hex digits and one optional blank, or one literal character.
    void appendEscape(QString &out)
    {
        if (atEnd()) {
            out.append(QChar(0xFFFD));
            return;
        }
        if (!isHexDigit(peek())) {
            out.append(peek());
            ++m_pos;
            return;
        }
        char32_t code = 0;
        // Six digits at most, so the value cannot overflow. In "\31 23" the digits give 0x31, the
        // blank after them is dropped, and "23" follows as ordinary characters: the name is "123".
        for (int digits = 0; digits < 6 && !atEnd() && isHexDigit(peek()); ++digits) {
            const QChar digit = peek();
            const int value = digit <= u'9' ? digit.unicode() - u'0' : (digit.unicode() | 0x20) - u'a' + 10;
            code = code * 16 + char32_t(value);
            ++m_pos;
        }
        if (!atEnd() && isSelectorSpace(peek()))
            ++m_pos;
        // Zero, surrogates and values past the Unicode range are not characters, so they become
        // U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        out.append(QString::fromUcs4(&code, 1));
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

std::optional<Selector> Selector::parse(QStringView text, QString *errorMessage)
{
    return SelectorParser(text).run(errorMessage);
}

Selector Selector::elementWithAttribute(const QString &tagName, const QString &attribute, const QString &value)
{
    Compound compound;
    compound.tagName = asciiLower(tagName);
    // The value is set even when it is empty, so an empty string asks for an empty attribute and
    // does not turn into a presence test.
    compound.attributes.append({asciiLower(attribute), value});
    Selector selector;
    selector.m_alternatives.append(Complex{{compound}, {}});
    return selector;
}

bool Selector::matchesCompound(const Compound &compound, const Element &element)
{
    if (!compound.tagName.isEmpty() && !equalsIgnoringAsciiCase(compound.tagName, element.tagName()))
        return false;
    for (const QString &id : compound.ids) {
        if (!element.hasAttribute(u"id") || element.id() != id)
            return false;
    }
    for (const QString &className : compound.classes) {
        if (!element.hasClass(className))
            return false;
    }
    for (const AttributeTest &test : compound.attributes) {
        bool found = false;
        for (const Attribute &attr : element.attributes()) {
            if (equalsIgnoringAsciiCase(attr.name, test.name)) {
                found = !test.value || attr.value == *test.value;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Right to left; a descendant combinator tries every ancestor before giving up.
bool Selector::matchesComplex(const Complex &complex, qsizetype index, const Element &element)
{
    if (!matchesCompound(complex.compounds.at(index), element))
        return false;
    if (index == 0)
        return true;
    const Combinator combinator = complex.combinators.at(index - 1);
    // Stopping at the nearest fitting ancestor would lose matches. For "div > p span", a span may
    // sit in a p whose parent is no div while a p further out does have one; the loop goes on to
    // that outer p. For the child combinator only the direct parent is tried.
    for (const Element *ancestor = element.parentElement(); ancestor; ancestor = ancestor->parentElement()) {
        if (matchesComplex(complex, index - 1, *ancestor))
            return true;
        if (combinator == Combinator::Child)
            return false;
    }
    return false;
}

bool Selector::matches(const Element &element) const
{
    for (const Complex &complex : m_alternatives) {
        if (matchesComplex(complex, complex.compounds.size() - 1, element))
            return true;
    }
    return false;
}

// Each node is visited once and matches stops at its first fitting alternative, so "p, p" lists a
// paragraph once. Ancestors above root take part too: "body p" finds paragraphs when root is a div
// inside the body. The pointers still belong to the tree.
QList<Element *> Selector::selectAll(const Node &root) const
{
    QList<Element *> found;
    for (Node *node = root.firstChild(); node; node = node->nextInTree(&root)) {
        if (Element *element = node->asElement(); element && matches(*element))
            found.append(element);
    }
    return found;
}

// The same walk, ended by the first hit; null when nothing matches.
Element *Selector::selectFirst(const Node &root) const
{
    for (Node *node = root.firstChild(); node; node = node->nextInTree(&root)) {
        if (Element *element = node->asElement(); element && matches(*element))
            return element;
    }
    return nullptr;
}

} // namespace Html
