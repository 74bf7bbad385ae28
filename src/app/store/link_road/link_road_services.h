#pragma once

#include "store/link_road/article_link_road.h"

class Network;

// The road's services on the real stores: the list store shown now, the article operations,
// the extractor (fetching with the program's HTTP client) and the mark notes. The screen hands
// over what needs it: how an article opens and how a question is asked.
ArticleLinkRoadServices linkRoadServices(Network *network, ArticleLinkRoadServices::OpenArticle openArticle,
                                         ArticleLinkRoadServices::Confirm confirm);
