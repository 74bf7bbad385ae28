#include "store/article_operator.h"

#include "db/article_db.h"
#include "db/session_participants.h"
#include "db/welcome_article.h"
#include "model/uuid_generator.h"
#include "store/app_state_controller.h"
#include "store/article_store.h"
#include "store/list_metadata_manager.h"
#include "store/settings_provider.h"
#include "util/clock.h"

ArticleOperator &ArticleOperator::instance()
{
    static ArticleOperator *op = new ArticleOperator();
    return *op;
}

void ArticleOperator::registerSessionParticipant()
{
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
    const qint64 now = Clock::nowMs();
    article.uuid = uuidGenerator();
    article.link = article.link.trimmed();
    article.kind = kind ? *kind : SettingsProvider::instance()->newArticleKind();
    article.kindUpdatedAt = now;
    article.favouriteType = favouriteType ? *favouriteType : SettingsProvider::instance()->newArticleFavouriteType();
    if (article.favouriteType != -1)
        article.favouriteAt = now;
    article.lastReadAt = now;
    article.createdAt = now;
    article.id = ArticleDB::create(article);
    ListMetadataManager::onArticleCreated(article);
    if (auto *insertable = dynamic_cast<NewArticleInsertable *>(AppStateController::instance()->articleStore()))
        insertable->insertNewArticle(std::make_shared<Article>(article));
    co_return article;
}
