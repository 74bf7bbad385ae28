/*
 * Moves articles into the recycle bin, brings them back and erases them for good. Recycling and
 * restoring change the rows and the category counts in one transaction and queue the live updates
 * for after the commit. Per-article helpers write the row and report whether it changed, while the
 * public operations gather the category counts and apply them once at the end. Erasing has no
 * updater to pass on; it removes the articles from the live views directly once the rows are gone.
 */
#include "store/ops/article_operator_groups.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "store/ops/after_commit.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/article_state_manager.h"
#include "store/lists/article_store.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "store/ops/ordered_counts.h"
#include "store/providers/tag_provider.h"
#include "util/clock.h"

namespace {

// Gives the live copies the same state and time as the row; the time must be the one passed to the
// database.
ArticleUpdater recycledAt(qint64 time)
{
    return [time](Article &a) {
        a.recycleState = 1;
        a.recycleStateUpdatedAt = time;
    };
}

// Recycles one article within txn; false when its row did not change.
bool recycleOne(const Article &article, qint64 time, Database &txn, AfterCommit &after)
{
    // An unchanged row queues nothing, and the caller must then leave the category counts alone
    // too.
    if (ArticleDB::updateRecycleStateByIDs({*article.id}, 1, time, &txn) == 0)
        return false;
    const ArticleUpdater updater = recycledAt(time);
    // The article is captured as it was before recycling, which is the state the counters have to
    // move away from.
    after.addSync([article, updater] { ListMetadataManager::updateCountUseUpdater(article, updater, true); });
    ArticleStateManager::updateStoreStateAfterCommit(after, *article.id, ReaderArticleUpdateEvent::commonEvent(updater), true, updater);
    return true;
}

// The counts are gathered as positive numbers and negated here: three recycled articles in
// category A arrive as 3 and lower A by 3 in one call.
void lowerCategoryCounts(const OrderedCounts &counts, Database &txn, AfterCommit &after)
{
    for (const QString &uuid : counts.keys())
        CategoryProvider::instance()->increaseCount(uuid, -counts.value(uuid), txn, after);
}

// Adds one for each category of a favourited article. Recycling subtracts the result and restoring
// adds it, so both directions follow the same rule.
void countFavouriteCategories(const Article &article, OrderedCounts &counts)
{
    if (article.favouriteType < 0)
        return;
    for (const QString &uuid : article.categories)
        counts.add(uuid, 1);
}

// The article's categories and tags without those that no longer exist; true when any went.
bool dropVanishedCategoriesAndTags(Article &article)
{
    const qsizetype before = article.categories.size() + article.tags.size();
    // Categories and tags may have been deleted while the article lay in the bin.
    article.categories.removeIf([](const QString &uuid) { return !CategoryProvider::instance()->exist(uuid); });
    article.tags.removeIf([](const QString &uuid) { return !TagProvider::instance()->exist(uuid); });
    return article.categories.size() + article.tags.size() != before;
}

// Carries over every field a restore may change, including the cleaned lists, so that live copies
// do not keep uuids that were dropped from the row.
ArticleUpdater restoredFrom(const Article &restored)
{
    return [restored](Article &a) {
        a.recycleState = restored.recycleState;
        a.recycleStateUpdatedAt = restored.recycleStateUpdatedAt;
        a.categories = restored.categories;
        a.categoryUpdatedAt = restored.categoryUpdatedAt;
        a.tags = restored.tags;
        a.tagsUpdatedAt = restored.tagsUpdatedAt;
    };
}

// Restores one recycled article within txn; false when its row did not change.
bool restoreOne(const Article &before, qint64 time, Database &txn, AfterCommit &after, OrderedCounts &categoryCounts)
{
    if (ArticleDB::updateRecycleStateByIDs({*before.id}, 0, time, &txn) == 0)
        return false;
    Article restored = before;
    restored.recycleState = 0;
    restored.recycleStateUpdatedAt = time;
    if (restored.favouriteType >= 0) {
        // Runs before the counting below. With categories [A, B] and B deleted meanwhile, the
        // lists are written back as [A] and only A is counted.
        if (dropVanishedCategoriesAndTags(restored)) {
            // Both times move even when only one of the lists lost an entry, as both lists are
            // written together.
            restored.categoryUpdatedAt = restored.tagsUpdatedAt = time;
            ArticleDB::updateFavourite(*restored.id, restored.favouriteType, time,
                                       {restored.categories, restored.tags, true}, &txn);
        }
        countFavouriteCategories(restored, categoryCounts);
    }
    // The counters get the finished article and the earlier one, since a restore may change the
    // lists as well as the state.
    after.addSync([restored, before] { ListMetadataManager::updateCount(restored, before, false, true); });
    const ArticleUpdater updater = restoredFrom(restored);
    ArticleStateManager::updateStoreStateAfterCommit(after, *restored.id, ReaderArticleUpdateEvent::commonEvent(updater), true, updater);
    return true;
}

// Takes each erased article out of the shown list, the reader and the speech playlist.
void forgetErased(const QList<qint64> &ids, int erased, bool notifyEach)
{
    AppStateController *app = AppStateController::instance();
    // Keeps the store alive for the whole loop.
    const std::shared_ptr<ArticleStore> store = app->articleStoreShared();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Without notifyEach only the last id notifies: for 200 expired articles the list tells
        // its listeners once instead of 200 times.
        store->removeItemByIDFromList(ids.at(i), notifyEach || i == ids.size() - 1);
        app->mayRemoveReaderArticle(ids.at(i));
        // There is no playlist until the speech player has registered one.
        if (TTSPlaylist *playlist = TTSPlaylist::instance())
            playlist->removeFromList(ids.at(i));
    }
    ListMetadataManager::onArticleDeleted(erased);
}

} // namespace

Task<bool> ArticleOperatorRecycling::recycleByID(qint64 id, qint64 time)
{
    AfterCommit after;
    const bool recycled = SessionDb::transaction([&](Database &txn) {
        const std::optional<Article> article = ArticleDB::getOneBy({.id = id}, &txn);
        // An article already in the bin is refused before any write, so recycling it twice cannot
        // lower its categories twice.
        if (!article || article->recycleState == 1 || !recycleOne(*article, time, txn, after))
            return false;
        OrderedCounts counts;
        countFavouriteCategories(*article, counts);
        lowerCategoryCounts(counts, txn, after);
        return true;
    });
    co_await after.run();
    co_return recycled;
}

Task<int> ArticleOperatorRecycling::recycleByIDs(QList<qint64> ids)
{
    AfterCommit after;
    const int recycled = SessionDb::transaction([&](Database &txn) {
        int count = 0;
        OrderedCounts counts;
        // The state passed is 0 here and 1 in restoreByIDs, so each operation asks for the
        // articles on its own side of the bin.
        for (const Article &article : ArticleDB::getFavouriteStateListByIDs(ids, 0, &txn)) {
            if (!recycleOne(article, Clock::nowMs(), txn, after))
                continue;
            ++count;
            countFavouriteCategories(article, counts);
        }
        lowerCategoryCounts(counts, txn, after);
        return count;
    });
    co_await after.run();
    co_return recycled;
}

Task<bool> ArticleOperatorRestoring::restoreByIDs(QList<qint64> ids, qint64 time)
{
    AfterCommit after;
    const bool restored = SessionDb::transaction([&](Database &txn) {
        bool any = false;
        OrderedCounts counts;
        // restoreOne stands left of the || on purpose: with the operands swapped, the first
        // success would short-circuit and the remaining articles would not be restored.
        for (const Article &article : ArticleDB::getFavouriteStateListByIDs(ids, 1, &txn))
            any = restoreOne(article, time, txn, after, counts) || any;
        for (const QString &uuid : counts.keys())
            CategoryProvider::instance()->increaseCount(uuid, counts.value(uuid), txn, after);
        return any;
    });
    co_await after.run();
    co_return restored;
}

Task<bool> ArticleOperatorErasing::deleteByIDs(QList<qint64> ids)
{
    const qint64 erased = ArticleDB::deleteByIDs(ids);
    // The live views are touched only when rows were really erased.
    if (erased > 0)
        forgetErased(ids, int(erased), true);
    co_return erased > 0;
}

Task<int> ArticleOperatorErasing::deleteExpired(std::optional<qint64> before)
{
    QList<qint64> ids;
    const qint64 erased = SessionDb::transaction([&](Database &txn) -> qint64 {
        // The ids are read in the transaction that deletes them, so the list handed to
        // forgetErased matches the rows chosen. It is declared outside because it is needed after
        // the commit.
        ids = ArticleDB::getAllRecycledID(before, &txn);
        return ids.isEmpty() ? 0 : ArticleDB::deleteByIDs(ids, &txn);
    });
    if (erased > 0)
        forgetErased(ids, int(erased), false);
    co_return int(erased);
}
