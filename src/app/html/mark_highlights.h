#pragma once

#include <QString>
#include <QStringList>

namespace Html {
class Element;
}

// The highlights the reader page writes into stored article HTML: plmark elements whose
// plm-id is the mark note's uuid and whose "plm-<style>" class names the marker style. One
// highlight may span several elements with the same id. Ids are compared as values, never
// put into selector text.
namespace MarkHighlights {

// Every non-empty plm-id once, at the place of its first element, in document order.
QStringList orderedIDs(const QString &html);
// The body's HTML with every element of that highlight replaced by its children.
QString unwrap(const QString &html, const QString &markUUID);
// One unwrap per id, each on the result of the one before; the HTML unparsed when no id.
QString unwrapAll(const QString &html, const QStringList &markUUIDs);
// The name in the first class of the form "plm-[a-zA-Z0-9]+", or "" when none has it.
QString styleOf(const Html::Element &element);

} // namespace MarkHighlights
