#pragma once

#include "store/link_road/article_link_road.h"
#include "store/lists/unmodifiable_article.h"

#include <functional>

class Network;
class QWidget;

// The new-link road on the real stores (linkRoadServices) with the screen's two services:
// articles open and dialogs ask over `context`, the main layout's screen.
ArticleLinkRoadServices makeArticleLinkRoadServices(QWidget *context, Network *network);

// Opens an article: its stored content in the reader, otherwise its page in the browser
// after closing every screen above the main layout.
void openArticle(const Article &article, QWidget *context);

// The reader installs how it opens an article. Until one is installed, articles open in the
// browser.
void setNativeReaderOpener(std::function<void(const UnmodifiableArticle &)> opener);
