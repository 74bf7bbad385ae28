/*
 * Builds the process-wide operator, hooks its start-up work into the session slots and creates new
 * articles. Creation stamps the article, writes the row, and only then adjusts the counters and
 * the current list.
 */
#include "store/ops/article_operator.h"

#include "db/article_db.h"
#include "session/session_participants.h"
#include "db/welcome_article.h"
#include "model/uuid_generator.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/list_metadata_manager.h"
#include "util/clock.h"
#include "prefs/new_article_settings.h"

ArticleOperator &ArticleOperator::instance()
{
    static ArticleOperator *op = new ArticleOperator();
    return *op;
}

void ArticleOperator::registerSessionParticipant()
{
    // The same hook serves opening and login. The cut-off is the present time less 30 days, so an
    // article recycled 31 days ago goes and one recycled 29 days ago stays.
    const SessionHook eraseExpired = [](SessionContext) -> Task<> {
        co_await instance().erasing.deleteExpired(Clock::nowMs() - ArticleOperatorErasing::kRecycleBinExpiryMs);
    };
    SessionParticipants::set(SessionSlot::ExpiredArticles, {.open = eraseExpired, .login = eraseExpired, .logout = {}});
    const SessionHook welcome = [](SessionContext) -> Task<> {
        co_await instance().createArticle(WelcomeArticle::newArticle());
    };
    SessionParticipants::set(SessionSlot::WelcomeArticle, {.open = welcome, .login = {}, .logout = {}});
}

Task<Article> ArticleOperator::createArticle(Article article, std::optional<ArticleKind> kind, std::optional<int> favouriteType)
{
    // One clock reading for every stamp, so createdAt, lastReadAt and kindUpdatedAt are equal in a
    // new article.
    const qint64 now = Clock::nowMs();
    article.uuid = uuidGenerator();
    article.link = article.link.trimmed();
    article.kind = kind ? *kind : NewArticleSettings::kind.get();
    article.kindUpdatedAt = now;
    article.favouriteType = favouriteType ? *favouriteType : NewArticleSettings::favouriteType.get();
    if (article.favouriteType != -1)
        article.favouriteAt = now;
    article.lastReadAt = now;
    article.createdAt = now;
    // The id has to be set before the counters and the list receive the article, since the list
    // keeps its own copy.
    article.id = ArticleDB::create(article);
    ListMetadataManager::onArticleCreated(article);
    if (auto *insertable = dynamic_cast<NewArticleInsertable *>(AppStateController::instance()->articleStore()))
        insertable->insertNewArticle(std::make_shared<Article>(article));
    co_return article;
}
