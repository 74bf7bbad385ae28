#pragma once

#include <QString>

// The clean-up that older article content gets once: noscript, script, link and style go
// with their content, every attribute outside a short list goes (style and all data-*
// included), and the result is the inner HTML of the body.
QString trimUselessTagAndAttr(const QString &html);
