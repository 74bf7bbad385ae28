/*
 * Lists and removes the highlight elements in article HTML, and reads the style name off one of
 * them. No state is kept between calls. Listing reads a freshly parsed tree, while removal goes
 * through the shared unwrap helper, which parses and serialises the whole HTML again for each id.
 */
#include "html/mark_highlights.h"

#include "html/html_dom.h"
#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/html_utils.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString kTag = QStringLiteral("plmark");
const QString kIdAttribute = QStringLiteral("plm-id");

} // namespace

QStringList MarkHighlights::orderedIDs(const QString &html)
{
    if (html.isEmpty())
        return {};
    const std::unique_ptr<Html::Document> document = Html::parse(html);
    // The tag is a fixed, plain name, so the result is used below without a check.
    const std::optional<Html::Selector> selector = Html::Selector::parse(kTag);
    QStringList ids;
    // The set answers whether an id was met, the list keeps the order: b, a, b gives b, a.
    QSet<QString> seen;
    for (const Html::Element *element : selector->selectAll(*document)) {
        const QString id = element->attribute(kIdAttribute);
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

QString MarkHighlights::unwrap(const QString &html, const QString &markUUID)
{
    return unwrapNodesWithAttribute(kTag, kIdAttribute, markUUID, html);
}

QString MarkHighlights::unwrapAll(const QString &html, const QStringList &markUUIDs)
{
    QString out = html;
    for (const QString &uuid : markUUIDs)
        out = unwrap(out, uuid);
    return out;
}

QString MarkHighlights::styleOf(const Html::Element &element)
{
    static const QRegularExpression kStyleClass(QStringLiteral("^plm-[a-zA-Z0-9]+$"));
    const QStringList classes = element.attribute(u"class").split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &name : classes) {
        // Cuts off the four characters of "plm-", so "plm-red1" gives "red1"; "plm-a_b" does not
        // match and the next class is tried.
        if (kStyleClass.match(name).hasMatch())
            return name.mid(4);
    }
    return {};
}
