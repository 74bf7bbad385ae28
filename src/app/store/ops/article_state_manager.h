#pragma once

#include "model/article_updater.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"

class AfterCommit;

// The one path on which an article change reaches every live copy of the article.
namespace ArticleStateManager {

// In this order: the current list store (inList: the article may also join or leave it),
// the shown article search result, then, not waited for, the opened reader and the speech
// playlist. Completes when the list store and the search result have taken the change.
Task<> updateStoreState(qint64 id, ReaderArticleUpdateEvent event, bool inList, ArticleUpdater updater);

// The same, queued to run once the transaction has committed.
void updateStoreStateAfterCommit(AfterCommit &after, qint64 id, ReaderArticleUpdateEvent event, bool inList,
                                 ArticleUpdater updater);

} // namespace ArticleStateManager
