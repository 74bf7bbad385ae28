#pragma once

#include "html/html_dom.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace Html {

// Parses text as a whole document by the HTML5 rules: a fragment gets its html, head and
// body, broken mark-up is repaired. Never fails; the empty text gives the bare skeleton.
std::unique_ptr<Document> parse(const QString &html);
std::unique_ptr<Document> parseUtf8(QByteArrayView utf8);

} // namespace Html
