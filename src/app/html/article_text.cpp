/*
 * Turns article HTML into plain text, or into cleaned HTML for storage. Both routes parse into a
 * document and work on its body: one collects text nodes, the other removes comments and writes
 * the markup back out. Without a body the result is empty.
 */
#include "html/article_text.h"

#include "html/html_dom.h"
#include "html/html_parser.h"
#include "html/trim_useless_tag_and_attr.h"

#include <QSet>

namespace {

// The whole subtree of such an element is skipped, so text nested deeper inside it is left out as
// well.
bool isSilent(const Html::Element &element)
{
    static const QSet<QString> kSilent{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("noscript"),
                                       QStringLiteral("template"), QStringLiteral("svg")};
    return kSilent.contains(element.tagName());
}

// Everything but phrasing content ends a word.
bool isInline(const Html::Element &element)
{
    // An element missing from this list, such as br, img or td, separates words.
    static const QSet<QString> kInline{
        QStringLiteral("a"),    QStringLiteral("abbr"), QStringLiteral("b"),      QStringLiteral("bdi"),
        QStringLiteral("bdo"),  QStringLiteral("cite"), QStringLiteral("code"),   QStringLiteral("data"),
        QStringLiteral("dfn"),  QStringLiteral("em"),   QStringLiteral("font"),   QStringLiteral("i"),
        QStringLiteral("kbd"),  QStringLiteral("mark"), QStringLiteral("q"),      QStringLiteral("ruby"),
        QStringLiteral("rt"),   QStringLiteral("rp"),   QStringLiteral("s"),      QStringLiteral("samp"),
        QStringLiteral("small"), QStringLiteral("span"), QStringLiteral("strong"), QStringLiteral("sub"),
        QStringLiteral("sup"),  QStringLiteral("time"), QStringLiteral("u"),      QStringLiteral("var"),
        QStringLiteral("wbr"),  QStringLiteral("del"),  QStringLiteral("ins"),    QStringLiteral("plmark")};
    return kInline.contains(element.tagName());
}

// Blanks go on both sides of a block because text may touch it before or after. A p holding ab and
// an inline b with c, followed by a p holding d, gives abc and d with blanks around them, which
// simplified() later folds to "abc d".
void appendText(const Html::Node &node, QString &out)
{
    for (const Html::Node *child = node.firstChild(); child; child = child->nextSibling()) {
        if (const Html::Text *text = child->asText()) {
            out += text->data();
        } else if (const Html::Element *element = child->asElement()) {
            if (isSilent(*element))
                continue;
            const bool separates = !isInline(*element);
            if (separates)
                out += u' ';
            appendText(*element, out);
            if (separates)
                out += u' ';
        }
    }
}

void removeComments(Html::Node &root)
{
    Html::Node *node = root.firstChild();
    while (node) {
        // The successor is fetched first, because remove() deletes the node and its links with it.
        Html::Node *next = node->type() == Html::NodeType::Comment ? node->nextInTreeSkippingChildren(&root)
                                                                   : node->nextInTree(&root);
        if (node->type() == Html::NodeType::Comment)
            node->remove();
        node = next;
    }
}

} // namespace

QString articleTextFromHtml(const QString &html)
{
    const auto document = Html::parse(html);
    QString text;
    if (const Html::Element *body = document->body())
        appendText(*body, text);
    return text.simplified();
}

QString cleanExtractedArticle(const QString &html)
{
    // Trimming works on text, so its result is parsed again to get a tree for the comments.
    const auto document = Html::parse(trimUselessTagAndAttr(html));
    Html::Element *body = document->body();
    if (!body)
        return {};
    removeComments(*body);
    // Only the content of the body is returned, without the body element itself.
    return body->innerHtml().trimmed();
}
