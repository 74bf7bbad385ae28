#pragma once

#include "store/link_road/article_link_road.h"
#include "util/task.h"

#include <QUrl>

#include <functional>

class Network;

// Turns a web page into an article. The headless-browser extractor installs itself here; until
// then pages are fetched over HTTP and their body is kept as the article. Never fails: a
// failure is a text for the user in `error`, and it answers within 120 s.
namespace ArticleExtractor {

using Implementation = std::function<Task<ExtractedArticle>(QUrl uri)>;

// The whole extraction, not only the quiet time between two pieces of the page.
inline constexpr int kTimeoutMs = 120'000;
// A page is refused as soon as it is known to be larger; a saved article is far smaller.
// (Parsing takes some fifty times the page's size in memory.)
inline constexpr qint64 kMaxPageBytes = 16LL * 1024 * 1024;
// The content of a saved article, in UTF-8 bytes.
inline constexpr qint64 kMaxContentBytes = 1'024'000;
QString longArticleMessage();
// The answer to the link is a file (a PDF, a picture, an archive), not a web page.
QString notWebPageMessage();
QString timedOutMessage();
// Tests shorten the whole-extraction time; 0 restores kTimeoutMs.
void setTimeLimitMs(int ms);
int timeLimitMs();

void setImplementation(Implementation implementation);
bool hasImplementation();
// Fetches with the program's HTTP client.
Task<ExtractedArticle> fromUri(Network *network, QUrl uri);

// The article of an HTML page: its title, its body without scripts and styles, and the body's
// plain text. A page without a body gives the error "网页没有正文内容"; content over
// kMaxContentBytes is dropped with the long-article message.
ExtractedArticle articleFromHtml(const QString &finalUrl, const QString &html);

} // namespace ArticleExtractor
