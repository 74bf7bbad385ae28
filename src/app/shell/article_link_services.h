#pragma once

#include "store/link_road/article_link_road.h"
#include "store/lists/unmodifiable_article.h"


class Network;
class QWidget;

// The new-link road on the real stores (linkRoadServices) with the screen's two services:
// articles open and dialogs ask over `context`, the main layout's screen.
ArticleLinkRoadServices makeArticleLinkRoadServices(QWidget *context, Network *network);

// Opens an article: in the reader (AppStateController::openArticleWithNativeReader) unless its
// site opens as a web page or no reader is installed yet; otherwise its page in the browser
// after closing every screen above the main layout.
void openArticle(const Article &article, QWidget *context);
