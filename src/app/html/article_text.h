#pragma once

#include <QString>

// The text of an extracted article, for its stored content text and search: the text nodes
// of the body in order, blanks folded, words of different blocks and table cells apart.
// Comments, scripts, styles and templates give nothing.
QString articleTextFromHtml(const QString &html);

// The cleaning an extracted article gets before it is stored: scripts, styles and attributes
// outside the short list go (trimUselessTagAndAttr), and so do comments.
QString cleanExtractedArticle(const QString &html);
