/*
 * Strips article HTML down to its content by editing a parsed tree and serialising its body. Whole
 * elements go first, one tag name at a time, so the attribute pass that follows has only the
 * remaining elements to visit.
 */
#include "html/trim_useless_tag_and_attr.h"

#include "html/html_parser.h"
#include "html/html_selector.h"

#include <QSet>

#include <vector>

namespace {

bool isKeptAttribute(const QString &name)
{
    // Whole names are compared, so "data" is kept while "data-id" is not.
    static const QSet<QString> kKept{
        QStringLiteral("class"),   QStringLiteral("id"),       QStringLiteral("src"),     QStringLiteral("srcset"),
        QStringLiteral("alt"),     QStringLiteral("title"),    QStringLiteral("href"),    QStringLiteral("cite"),
        QStringLiteral("colspan"), QStringLiteral("rowspan"),  QStringLiteral("span"),    QStringLiteral("headers"),
        QStringLiteral("scope"),   QStringLiteral("controls"), QStringLiteral("preload"), QStringLiteral("poster"),
        QStringLiteral("crossorigin"), QStringLiteral("data"), QStringLiteral("reversed"), QStringLiteral("start")};
    return kKept.contains(name);
}

void removeElements(Html::Document &document, QStringView selectorText)
{
    // value() throws on a selector that does not parse, so pass only fixed, valid ones, as the
    // caller does.
    const Html::Selector selector = Html::Selector::parse(selectorText).value();
    // Held until every match is out, since a match may sit inside another one.
    std::vector<std::unique_ptr<Html::Node>> removed;
    for (Html::Element *element : selector.selectAll(document))
        removed.push_back(element->takeFromParent());
}

} // namespace

QString trimUselessTagAndAttr(const QString &html)
{
    const std::unique_ptr<Html::Document> document = Html::parse(html);
    for (QStringView selector : {u"noscript", u"script", u"link", u"style"})
        removeElements(*document, selector);
    // Covers the whole document, head included. Only attributes change here, not the tree, so
    // stepping on from the current node stays valid.
    for (Html::Node *node = document->firstChild(); node; node = node->nextInTree(document.get())) {
        if (Html::Element *element = node->asElement())
            element->removeAttributesIf([](const Html::Attribute &attr) { return !isKeptAttribute(attr.name); });
    }
    // No body gives an empty string.
    const Html::Element *body = document->body();
    return body ? body->innerHtml() : QString();
}
