#pragma once

#include "store/article_link_road.h"
#include "util/task.h"

#include <QUrl>

#include <functional>

// Turns a web page into an article. The headless-browser extractor installs itself here; until
// then pages are fetched over HTTP and their body is kept as the article. Never fails: a
// failure is a text for the user in `error`, and it answers within 120 s.
namespace ArticleExtractor {

using Implementation = std::function<Task<ExtractedArticle>(QUrl uri)>;

inline constexpr int kTimeoutMs = 120'000;

void setImplementation(Implementation implementation);
Task<ExtractedArticle> fromUri(QUrl uri);

// The article of an HTML page: its title, its body without scripts and styles, and the body's
// plain text. A page without a body gives the error "网页没有正文内容".
ExtractedArticle articleFromHtml(const QString &finalUrl, const QString &html);

} // namespace ArticleExtractor
