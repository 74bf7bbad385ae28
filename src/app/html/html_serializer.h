#pragma once

#include "html/html_dom.h"

#include <QString>

// The HTML5 fragment serialisation algorithm, with the parser's scripting flag off (so the
// content of noscript is mark-up, as gumbo builds it).
namespace Html {

// "&", U+00A0, "<" and ">" as references.
QString escapeText(QStringView text);
// "&", U+00A0, the double quote, "<" and ">" as references.
QString escapeAttributeValue(QStringView value);

// Void elements have no end tag and never serialise children.
bool isVoidElement(const Element &element);

void serializeChildren(const Node &node, QString &out);
void serializeNode(const Node &node, QString &out);

} // namespace Html
