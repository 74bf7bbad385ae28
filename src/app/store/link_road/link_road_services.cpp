/*
 * Fills the link road's table of callbacks with the real article operations, extractor and mark
 * note deletion, while the screen's two callbacks are moved in as given. The callbacks that touch
 * the shown list ask the controller for it at call time, so they follow a list switch made after
 * the table was built.
 */
#include "store/link_road/link_road_services.h"

#include "store/link_road/article_extractor.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/ops/article_operator.h"
#include "store/ops/mark_note_store_manager.h"

namespace {

ArticleStore &currentListStore()
{
    return *AppStateController::instance()->articleStore();
}

Task<Article> createArticle(Article article)
{
    co_return co_await ArticleOperator::instance().createArticle(std::move(article));
}

Task<> updateContent(Article article)
{
    // The article must already be saved, as its id is read without a check. A missing parsed
    // content is written as a null string.
    ArticleContentUpdate update{.contentText = article.contextText, .title = article.title, .titlePinYin = article.titlePinYin};
    const QString content = article.parsedContent.value_or(QString());
    co_await currentListStore().updateContent(*article.id, content, article.lastFetchedAt, std::move(update));
}

Task<> deleteMarkNotes(QString articleUuid)
{
    // The deletion itself is synchronous; co_return only gives it the Task type the table expects.
    MarkNoteStoreManager::deleteByArticleUUID(articleUuid);
    co_return;
}

} // namespace

ArticleLinkRoadServices linkRoadServices(Network *network, ArticleLinkRoadServices::OpenArticle openArticle,
                                         ArticleLinkRoadServices::Confirm confirm)
{
    // The extract callback keeps the bare network pointer, so the client must outlive the returned
    // services.
    return ArticleLinkRoadServices::Members{
        .fromLink = &ArticleStore::fromLink,
        .extract = [network](QUrl uri) { return ArticleExtractor::fromUri(network, std::move(uri)); },
        .createArticle = &createArticle,
        .updateContent = &updateContent,
        .notifyOnlyUpdateUI = [] { currentListStore().notifyOnlyUpdateUI(); },
        .deleteMarkNotesByArticleUUID = &deleteMarkNotes,
        .openArticle = std::move(openArticle),
        .confirm = std::move(confirm),
    };
}
