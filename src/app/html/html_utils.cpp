/*
 * Turns article HTML into text for speech, and takes chosen elements out of HTML while keeping
 * their content. Each function that takes an HTML string parses it into a document of its own,
 * works on that tree and returns a new string, so the logger is the only thing that lasts between
 * calls. Speech text is gathered in one walk that appends to a single buffer. The unwrap overloads
 * meet in the one that takes a parsed selector, which passes its matches to unwrapNode to edit the
 * tree in place.
 */
#include "html/html_utils.h"

#include "html/html_parser.h"
#include "html/html_selector.h"
#include "util/logger.h"
#include "util/unicode_space.h"

#include <QUrl>

#include <array>

namespace {

const NamedLogger &logger()
{
    static const NamedLogger kLogger(QStringLiteral("HtmlUtils"));
    return kLogger;
}

// The size is written out by hand: a name beyond 32 does not compile until the number is raised.
constexpr std::array<QStringView, 32> kSpeechBlockElements{
    u"address", u"article", u"aside", u"blockquote", u"details", u"dialog", u"dd",      u"div",
    u"dl",      u"dt",      u"fieldset", u"figcaption", u"figure", u"footer", u"form",   u"h1",
    u"h2",      u"h3",      u"h4",    u"h5",         u"h6",      u"header", u"hgroup",  u"li",
    u"main",    u"nav",     u"ol",    u"p",          u"pre",     u"section", u"table",  u"ul"};

// Nothing inside these is spoken: pictures, program text and inert mark-up.
constexpr std::array<QStringView, 5> kSilentElements{u"svg", u"script", u"style", u"noscript", u"template"};

template<std::size_t N>
bool isOneOf(const QString &name, const std::array<QStringView, N> &names)
{
    for (QStringView candidate : names) {
        if (candidate == name)
            return true;
    }
    return false;
}

bool isMeaninglessAlt(const QString &lowerAlt)
{
    return lowerAlt.isEmpty() || lowerAlt == u"图片" || lowerAlt == u"title" || lowerAlt == u"image"
           || lowerAlt == u"alt";
}

void appendSpokenText(const QString &data, QString &buffer)
{
    // The dot goes after the trim, so a space beside it stays: "· a" becomes " a".
    QString text = trimUnicodeWhiteSpace(data).toString();
    text.remove(QChar(0x00B7));
    buffer.append(text);
}

void appendSpokenAlt(const Html::Element &image, QString &buffer)
{
    if (!image.hasAttribute(u"alt"))
        return;
    // The check runs on a lower-case copy, the buffer gets the original case. " Image " is
    // trimmed, matches "image" and adds nothing, while "Cat" adds "\n图片：Cat\n".
    const QString alt = trimUnicodeWhiteSpace(image.attribute(u"alt")).toString();
    if (isMeaninglessAlt(alt.toLower()))
        return;
    buffer.append(u"\n图片：");
    buffer.append(alt);
    buffer.append(u'\n');
}

// Walks the children of root in document order, without recursion so that depth is free.
void viewNodeForTTS(const Html::Node &root, QString &buffer)
{
    // Starting below root means root's own name adds no line break.
    const Html::Node *node = root.firstChild();
    while (node) {
        bool walkChildren = false;
        if (const Html::Text *text = node->asText()) {
            appendSpokenText(text->data(), buffer);
        } else if (const Html::Element *element = node->asElement()) {
            const QString &name = element->tagName();
            if (name == u"img") {
                appendSpokenAlt(*element, buffer);
            } else if (name == u"br" || name == u"hr") {
                buffer.append(u"\n\n");
            } else if (!isOneOf(name, kSilentElements)) {
                if (isOneOf(name, kSpeechBlockElements))
                    buffer.append(u"\n\n");
                walkChildren = true;
            }
        }
        // Silent elements, pictures and breaks leave walkChildren false, so their whole subtree is
        // stepped over. Passing root keeps the walk from running on into what follows it.
        node = walkChildren ? node->nextInTree(&root) : node->nextInTreeSkippingChildren(&root);
    }
}

QString bodyInnerHtml(const Html::Document &document)
{
    const Html::Element *body = document.body();
    return body ? body->innerHtml() : QString();
}

} // namespace

QString extracTextForTTS(const QString &html)
{
    const std::unique_ptr<Html::Document> document = Html::parse(html);
    // A frameset page has no body to speak.
    const Html::Element *body = document->body();
    if (!body || !body->isHtml(u"body"))
        return {};
    QString buffer;
    viewNodeForTTS(*body, buffer);
    return buffer;
}

QString unwrapNodes(const QString &selector, const QString &html)
{
    QString error;
    const std::optional<Html::Selector> parsed = Html::Selector::parse(selector, &error);
    if (!parsed) {
        logger().d(QStringLiteral("unwrapNodes: ") + error);
        // The HTML is still parsed and serialised, so the caller gets the body's inner HTML here
        // too, not its own string back. The temporary document lives until the call has returned.
        return bodyInnerHtml(*Html::parse(html));
    }
    return unwrapNodes(*parsed, html);
}

// Unwrapping an outer match destroys only that element, so pointers to matches inside it stay
// valid. With m as the selector, "<m>a<m>b</m></m>" becomes "a<m>b</m>", then "ab".
QString unwrapNodes(const Html::Selector &selector, const QString &html)
{
    const std::unique_ptr<Html::Document> document = Html::parse(html);
    // Matched first, then unwrapped: a match nested in another is moved out of it, not lost.
    for (Html::Element *element : selector.selectAll(*document))
        unwrapNode(*element);
    return bodyInnerHtml(*document);
}

QString unwrapNodesWithAttribute(const QString &tagName, const QString &attribute, const QString &value,
                                 const QString &html)
{
    return unwrapNodes(Html::Selector::elementWithAttribute(tagName, attribute, value), html);
}

void unwrapNode(Html::Node &node)
{
    Html::Node *parent = node.parent();
    // Without a parent there is nowhere to put the children, so the node is left as it is.
    if (!parent)
        return;
    // Each pass moves the current first child to just before the node, so children 1, 2, 3 land in
    // that order. The node may go only once it is empty, or the rest would go with it.
    while (Html::Node *child = node.firstChild())
        parent->insertBefore(child->takeFromParent(), &node);
    node.remove();
}
