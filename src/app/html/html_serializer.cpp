/*
 * Writes a tree back as HTML text, with special handling where the next parse would otherwise read
 * it differently. serializeNode writes a node with its own tags, serializeChildren only what is
 * inside it; both append to the caller's string and share one walk. For each node, appendOpening
 * writes the beginning and tells whether children and an end tag may follow. An element that would
 * take in everything after it ends the output at once, and that result is passed back so that no
 * enclosing end tag is written.
 */
#include "html/html_serializer.h"

#include <QSet>

namespace Html {
namespace {

bool isHtmlOneOf(const Element &element, std::initializer_list<QStringView> names)
{
    // SVG has style and script elements too, but the tokenizer reads their content as ordinary
    // mark-up, so their text must be escaped.
    if (element.ns() != Namespace::Html)
        return false;
    for (QStringView name : names) {
        if (element.tagName() == name)
            return true;
    }
    return false;
}

// Text in these is written as it is: the tokenizer reads their content raw.
bool holdsRawText(const Node *parent)
{
    // Text without a parent, or directly in a document, is not raw and gets escaped.
    const Element *element = parent ? parent->asElement() : nullptr;
    // textarea and title are not in the list: character references are decoded inside them, so
    // their text is escaped like any other.
    return element
           && isHtmlOneOf(*element, {u"style", u"script", u"xmp", u"iframe", u"noembed", u"noframes",
                                     u"plaintext"});
}

void appendEscaped(QStringView text, bool inAttribute, QString &out)
{
    // Unchanged stretches are copied in one piece. For "a<b" the loop stops at index 1, appends
    // "a" and "&lt;", and moves plainStart to 2; the last append adds "b".
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringView replacement;
        switch (text.at(i).unicode()) {
        case u'&':
            replacement = u"&amp;";
            break;
        case 0x00A0:
            replacement = u"&nbsp;";
            break;
        case u'<':
            replacement = u"&lt;";
            break;
        case u'>':
            replacement = u"&gt;";
            break;
        case u'"':
            // A double quote can only end a value that is quoted with it, so in text it stays as
            // it is.
            if (inAttribute)
                replacement = u"&quot;";
            break;
        default:
            break;
        }
        if (replacement.isNull())
            continue;
        out.append(text.mid(plainStart, i - plainStart));
        out.append(replacement);
        plainStart = i + 1;
    }
    out.append(text.mid(plainStart));
}

// The parser drops one line feed right after these start tags, so one that belongs to the
// content must be written twice to survive the next parse.
bool needsLeadingNewline(const Element &element)
{
    if (!isHtmlOneOf(element, {u"pre", u"textarea", u"listing"}))
        return false;
    // Only a Text node in first place matters. A pre holding "\nx" is written with two line feeds,
    // one for the parser to drop and one to keep.
    const Text *first = element.firstChild() ? element.firstChild()->asText() : nullptr;
    return first && first->data().startsWith(u'\n');
}

void appendStartTag(const Element &element, QString &out)
{
    out.append(u'<');
    out.append(element.tagName());
    for (const Attribute &attr : element.attributes()) {
        out.append(u' ');
        out.append(attr.name);
        // A value is written even when it is empty, and always in double quotes; appendEscaped
        // relies on that when it leaves single quotes alone.
        out.append(u"=\"");
        appendEscaped(attr.value, true, out);
        out.append(u'"');
    }
    out.append(u'>');
    if (needsLeadingNewline(element))
        out.append(u'\n');
}

void appendEndTag(const Element &element, QString &out)
{
    out.append(u"</");
    out.append(element.tagName());
    out.append(u'>');
}

void appendQuoted(const QString &value, QString &out)
{
    // Doctype identifiers have no character references, so a quote inside cannot be escaped and
    // the other kind must surround it. A parsed identifier cannot contain the quote that delimited
    // it, so one kind is free.
    const QChar quote = value.contains(u'"') ? u'\'' : u'"';
    out.append(quote);
    out.append(value);
    out.append(quote);
}

void appendDoctype(const Doctype &doctype, QString &out)
{
    out.append(u"<!DOCTYPE ");
    out.append(doctype.name);
    // Kept whole, because a legacy public identifier puts the next parse in quirks mode.
    if (!doctype.publicId.isEmpty()) {
        out.append(u" PUBLIC ");
        appendQuoted(doctype.publicId, out);
        if (!doctype.systemId.isEmpty()) {
            out.append(u' ');
            appendQuoted(doctype.systemId, out);
        }
    } else if (!doctype.systemId.isEmpty()) {
        // After a public identifier the system one follows without a keyword; standing alone it
        // needs SYSTEM.
        out.append(u" SYSTEM ");
        appendQuoted(doctype.systemId, out);
    }
    out.append(u'>');
}

// Where the script tokenizer stands after a script's text; only those states matter that
// decide whether a following "</script>" ends it.
enum class ScriptState {
    // The order matters: endsDoubleEscaped compares with >=, so the double-escaped states must
    // stay together at the end. DoubleEscapeStart comes before them, because an end tag still
    // closes the script there.
    Data, DataLessThan, EscapeStart, EscapeStartDash,
    Escaped, EscapedDash, EscapedDashDash, EscapedLessThan, DoubleEscapeStart,
    DoubleEscaped, DoubleEscapedDash, DoubleEscapedDashDash, DoubleEscapedLessThan, DoubleEscapeEnd,
};

bool isAsciiAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool endsTagName(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u' ' || c == u'/' || c == u'>';
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// After "<!--<script " a script is double-escaped: "</script>" no longer ends it, and the
// tokenizer runs to the end of the document.
bool endsDoubleEscaped(QStringView text)
{
    using S = ScriptState;
    // For "<!--<script>" the path is DataLessThan, EscapeStart, EscapeStartDash, EscapedDashDash,
    // EscapedLessThan, DoubleEscapeStart while the name is collected, then DoubleEscaped at the
    // ">". The answer is true; a "-->" after it would lead back to Data and make it false.
    S state = S::Data;
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (state) {
        case S::Data: state = c == u'<' ? S::DataLessThan : S::Data; break;
        case S::DataLessThan:
            if (c == u'!')
                state = S::EscapeStart;
            else
                state = c == u'<' ? S::DataLessThan : S::Data;
            break;
        case S::EscapeStart: state = c == u'-' ? S::EscapeStartDash : (c == u'<' ? S::DataLessThan : S::Data); break;
        // The dashes that open the comment also count as the pair that can close it, so "<!-->" is
        // already back in Data.
        case S::EscapeStartDash: state = c == u'-' ? S::EscapedDashDash : (c == u'<' ? S::DataLessThan : S::Data); break;
        case S::Escaped:
        case S::EscapedDash:
            state = c == u'-' ? (state == S::Escaped ? S::EscapedDash : S::EscapedDashDash) : c == u'<' ? S::EscapedLessThan : S::Escaped;
            break;
        case S::EscapedDashDash:
            state = c == u'-' ? S::EscapedDashDash : c == u'<' ? S::EscapedLessThan : c == u'>' ? S::Data : S::Escaped;
            break;
        case S::EscapedLessThan:
            if (isAsciiAlpha(c)) {
                name = QChar(asciiLower(c));
                state = S::DoubleEscapeStart;
            } else {
                state = c == u'<' ? S::EscapedLessThan : S::Escaped;
            }
            break;
        // Only the complete name "script" switches over: "<scripts>" returns to Escaped. Any other
        // character drops the name and is treated as Escaped would treat it.
        case S::DoubleEscapeStart:
            if (endsTagName(c))
                state = name == u"script" ? S::DoubleEscaped : S::Escaped;
            else if (isAsciiAlpha(c))
                name.append(QChar(asciiLower(c)));
            else
                state = c == u'<' ? S::EscapedLessThan : (c == u'-' ? S::EscapedDash : S::Escaped);
            break;
        case S::DoubleEscaped:
        case S::DoubleEscapedDash:
            state = c == u'-' ? (state == S::DoubleEscaped ? S::DoubleEscapedDash : S::DoubleEscapedDashDash)
                  : c == u'<' ? S::DoubleEscapedLessThan
                              : S::DoubleEscaped;
            break;
        // "-->" leaves both levels at once, straight to Data.
        case S::DoubleEscapedDashDash:
            state = c == u'-' ? S::DoubleEscapedDashDash : c == u'<' ? S::DoubleEscapedLessThan : c == u'>' ? S::Data : S::DoubleEscaped;
            break;
        case S::DoubleEscapedLessThan:
            if (c == u'/') {
                name.clear();
                state = S::DoubleEscapeEnd;
            } else {
                state = c == u'-' ? S::DoubleEscapedDash : c == u'<' ? S::DoubleEscapedLessThan : S::DoubleEscaped;
            }
            break;
        // A "</script>" in here closes just the inner level. The state returns to Escaped, where
        // the next "</script>" really ends the element.
        case S::DoubleEscapeEnd:
            if (endsTagName(c))
                state = name == u"script" ? S::Escaped : S::DoubleEscaped;
            else if (isAsciiAlpha(c))
                name.append(QChar(asciiLower(c)));
            else
                state = c == u'<' ? S::DoubleEscapedLessThan : (c == u'-' ? S::DoubleEscapedDash : S::DoubleEscaped);
            break;
        }
    }
    return state >= S::DoubleEscaped;
}

// Joins the direct Text children before they are scanned, because a marker such as "<!--" may be
// split over two neighbouring nodes.
QString textOf(const Element &element)
{
    QString text;
    for (const Node *child = element.firstChild(); child; child = child->nextSibling()) {
        if (const Text *t = child->asText())
            text.append(t->data());
    }
    return text;
}

// An element whose content runs to the end of the document: no end tag can be written after
// it that the next parse would not read as more of its text. Written without one, and with
// nothing after it, so that the next parse builds the same tree.
bool swallowsRest(const Element &element)
{
    if (element.ns() != Namespace::Html)
        return false;
    if (element.tagName() == u"plaintext")
        return true;
    return element.tagName() == u"script" && endsDoubleEscaped(textOf(element));
}

void appendSwallowingElement(const Element &element, QString &out)
{
    // The text goes out unescaped, since both kinds of element are read raw.
    appendStartTag(element, out);
    out.append(textOf(element));
}

// Writes a node without its children; true when its children and end tag follow.
bool appendOpening(const Node &node, QString &out)
{
    switch (node.type()) {
    case NodeType::Element: {
        const Element &element = *node.asElement();
        appendStartTag(element, out);
        // Void elements have neither content nor an end tag, so children that were added to one
        // are not written by the walk.
        return !isVoidElement(element);
    }
    case NodeType::Text: {
        const QString &data = static_cast<const Text &>(node).data();
        // The decision depends on the parent, so a Text node serialized by itself from inside a
        // script still comes out raw.
        if (holdsRawText(node.parent()))
            out.append(data);
        else
            appendEscaped(data, false, out);
        return false;
    }
    case NodeType::Comment:
        out.append(u"<!--");
        out.append(static_cast<const Comment &>(node).data());
        out.append(u"-->");
        return false;
    case NodeType::Document:
        // A document never sits inside another node.
        return false;
    }
    return false;
}

} // namespace

// Leaves double quotes alone, so the result fits between tags but not inside a quoted attribute;
// escapeAttributeValue is for that.
QString escapeText(QStringView text)
{
    QString out;
    appendEscaped(text, false, out);
    return out;
}

QString escapeAttributeValue(QStringView value)
{
    QString out;
    appendEscaped(value, true, out);
    return out;
}

bool isVoidElement(const Element &element)
{
    // Built once, on the first call. Names are compared exactly, in the lower case that HTML
    // elements carry, and an SVG or MathML element is not void whatever its name.
    static const QSet<QString> kVoidElements{
        QStringLiteral("area"),   QStringLiteral("base"),  QStringLiteral("basefont"), QStringLiteral("bgsound"),
        QStringLiteral("br"),     QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("frame"),
        QStringLiteral("hr"),     QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("keygen"),
        QStringLiteral("link"),   QStringLiteral("meta"),  QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"),  QStringLiteral("wbr")};
    return element.ns() == Namespace::Html && kVoidElements.contains(element.tagName());
}

namespace {

// True when it stopped at an element that swallows the rest of the document.
bool serializeChildrenUntilSwallowed(const Node &root, QString &out)
{
    // Only a Document root has a doctype, which must come before all content.
    if (const Document *document = root.asDocument(); document && document->doctype())
        appendDoctype(*document->doctype(), out);

    // Walks the tree by its links instead of recursing, so depth costs no stack.
    const Node *node = root.firstChild();
    // For a root holding a p with "a" and a br, the walk writes the start tag of p, goes down to
    // "a", moves on to br, finds no sibling there, climbs to p and writes its end tag, then climbs
    // to root and stops.
    while (node) {
        if (const Element *element = node->asElement(); element && swallowsRest(*element)) {
            appendSwallowingElement(*element, out);
            return true;
        }
        if (appendOpening(*node, out) && node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        // Reached by childless nodes and void elements; an empty p still needs its end tag here.
        if (const Element *element = node->asElement(); element && !isVoidElement(*element))
            appendEndTag(*element, out);
        // Each step up closes the element just left. Root is compared before its tag or siblings
        // are touched, since its end tag belongs to the caller and its siblings lie outside the
        // subtree.
        while (!node->nextSibling()) {
            node = node->parent();
            if (node == &root)
                return false;
            appendEndTag(*node->asElement(), out);
        }
        node = node->nextSibling();
    }
    return false;
}

} // namespace

void serializeChildren(const Node &root, QString &out)
{
    // The result can be ignored, because root's own tags are not written here.
    serializeChildrenUntilSwallowed(root, out);
}

void serializeNode(const Node &node, QString &out)
{
    if (node.type() == NodeType::Document) {
        serializeChildren(node, out);
        return;
    }
    // The walk checks only nodes below its root, so the node itself needs this check.
    if (const Element *element = node.asElement(); element && swallowsRest(*element)) {
        appendSwallowingElement(*element, out);
        return;
    }
    // The order of the operands is the order of the output: start tag, children, end tag. Text,
    // comments and void elements stop at the first operand. If a descendant swallowed the rest, an
    // end tag here would be read as part of its text.
    if (appendOpening(node, out) && !serializeChildrenUntilSwallowed(node, out))
        appendEndTag(*node.asElement(), out);
}

} // namespace Html

namespace Html {

// For a document this includes the doctype, and equals outerHtml; a node without children gives an
// empty string.
QString Node::innerHtml() const
{
    QString out;
    serializeChildren(*this, out);
    return out;
}

QString Node::outerHtml() const
{
    QString out;
    serializeNode(*this, out);
    return out;
}

} // namespace Html
