#include "html/html_serializer.h"

#include <QSet>

namespace Html {
namespace {

bool isHtmlOneOf(const Element &element, std::initializer_list<QStringView> names)
{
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
    const Element *element = parent ? parent->asElement() : nullptr;
    return element
           && isHtmlOneOf(*element, {u"style", u"script", u"xmp", u"iframe", u"noembed", u"noframes",
                                     u"plaintext"});
}

void appendEscaped(QStringView text, bool inAttribute, QString &out)
{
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
        out.append(u" SYSTEM ");
        appendQuoted(doctype.systemId, out);
    }
    out.append(u'>');
}

// Writes a node without its children; true when its children and end tag follow.
bool appendOpening(const Node &node, QString &out)
{
    switch (node.type()) {
    case NodeType::Element: {
        const Element &element = *node.asElement();
        appendStartTag(element, out);
        return !isVoidElement(element);
    }
    case NodeType::Text: {
        const QString &data = static_cast<const Text &>(node).data();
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
    static const QSet<QString> kVoidElements{
        QStringLiteral("area"),   QStringLiteral("base"),  QStringLiteral("basefont"), QStringLiteral("bgsound"),
        QStringLiteral("br"),     QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("frame"),
        QStringLiteral("hr"),     QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("keygen"),
        QStringLiteral("link"),   QStringLiteral("meta"),  QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"),  QStringLiteral("wbr")};
    return element.ns() == Namespace::Html && kVoidElements.contains(element.tagName());
}

void serializeChildren(const Node &root, QString &out)
{
    if (const Document *document = root.asDocument(); document && document->doctype())
        appendDoctype(*document->doctype(), out);

    // Walks the tree by its links instead of recursing, so depth costs no stack.
    const Node *node = root.firstChild();
    while (node) {
        if (appendOpening(*node, out) && node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        if (const Element *element = node->asElement(); element && !isVoidElement(*element))
            appendEndTag(*element, out);
        while (!node->nextSibling()) {
            node = node->parent();
            if (node == &root)
                return;
            appendEndTag(*node->asElement(), out);
        }
        node = node->nextSibling();
    }
}

void serializeNode(const Node &node, QString &out)
{
    if (node.type() == NodeType::Document) {
        serializeChildren(node, out);
        return;
    }
    if (appendOpening(node, out)) {
        serializeChildren(node, out);
        appendEndTag(*node.asElement(), out);
    }
}

} // namespace Html

namespace Html {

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
