/*
 * Favourites and unfavourites articles in bulk and replaces the categories and tags of a single
 * one, keeping the per-category counts in step. Each public operation writes rows and counts
 * inside one transaction and meanwhile queues the updates of the live views on an AfterCommit
 * declared outside it. The queue runs once the transaction has returned, so a transaction that
 * throws leaves the views untouched. The counts cover articles that are favourited and not
 * recycled, and each change of a count is worked out from the article as it was before the write.
 */
#include "store/ops/article_operator_groups.h"

#include "db/article_db.h"
#include "sql/in_clause.h"
#include "db/session_database.h"
#include "store/ops/after_commit.h"
#include "store/ops/article_state_manager.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "store/ops/ordered_counts.h"
#include "store/providers/tag_provider.h"
#include "util/clock.h"

namespace {

// The articles among ids that meet condition, read within txn.
QList<Article> readArticles(const QList<qint64> &ids, const QString &condition, Database &txn)
{
    QList<Article> articles;
    // The ids are bound batch by batch and the results joined. The condition is appended after AND
    // without parentheses, so a top-level OR in it would let in articles outside ids; the callers
    // here pass plain AND conditions.
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids)))
        articles += ArticleDB::list(QStringLiteral("id IN (") + batch.clause + QStringLiteral(") AND ") + condition, batch.values, {}, &txn);
    return articles;
}

// Favourited and not recycled: the articles a category counts.
bool countedInCategories(const Article &a)
{
    return a.favouriteType >= 0 && a.recycleState == 0;
}

// Queues the live copies first, then the list counters. Takes the article as it was before the
// change, since the counters compare that with what the updater makes of it. Both are captured by
// value because the queue runs after the caller's locals are gone.
void propagateAfterCommit(AfterCommit &after, const Article &before, const ArticleUpdater &updater)
{
    ArticleStateManager::updateStoreStateAfterCommit(after, *before.id, ReaderArticleUpdateEvent::commonEvent(updater), true, updater);
    after.addSync([before, updater] { ListMetadataManager::updateCountUseUpdater(before, updater); });
}

// Edits the list in place and records a delta only for a real change. With categories [A] and
// joins for A and B, A is already there and is skipped, so the list becomes [A, B] and only B gets
// +1. A leave does not ask whether the category still exists, so a stale uuid can still be taken
// out.
void applyCategoryChanges(const ArticleOperatorMarking::MembershipChanges &changes, QStringList &categories, OrderedCounts &deltas)
{
    for (const auto &[uuid, join] : changes) {
        if (join && CategoryProvider::instance()->exist(uuid) && !categories.contains(uuid)) {
            categories.append(uuid);
            deltas.add(uuid, 1);
        } else if (!join && categories.removeOne(uuid)) {
            deltas.add(uuid, -1);
        }
    }
}

// Same rules as for categories, but tags have no deltas to collect here.
void applyTagChanges(const ArticleOperatorMarking::MembershipChanges &changes, QStringList &tags)
{
    for (const auto &[uuid, join] : changes) {
        if (join && TagProvider::instance()->exist(uuid) && !tags.contains(uuid))
            tags.append(uuid);
        else if (!join)
            tags.removeOne(uuid);
    }
}

// Favourites the articles and applies the optional membership changes, summing the count deltas
// over all of them. It never looks at recycleState, so the caller must pass unrecycled articles,
// or recycled ones would be counted. Returns how many articles it was given.
int bulkMarkArticle(const QList<Article> &articles, Database &txn, AfterCommit &after,
                    const std::optional<ArticleOperatorMarking::MembershipChanges> &categoryChanges,
                    const std::optional<ArticleOperatorMarking::MembershipChanges> &tagChanges)
{
    const qint64 now = Clock::nowMs();
    OrderedCounts deltas;
    for (const Article &article : articles) {
        const bool wasFavourited = article.favouriteType >= 0;
        // Lists left from an earlier favouriting count for nothing and are dropped.
        QStringList categories = wasFavourited ? article.categories : QStringList();
        // Starting from an empty list also keeps the deltas right: an unfavourited article with an
        // old category A that now joins A gets +1, where the old list would have hidden the join.
        QStringList tags = wasFavourited ? article.tags : QStringList();
        if (categoryChanges)
            applyCategoryChanges(*categoryChanges, categories, deltas);
        if (tagChanges)
            applyTagChanges(*tagChanges, tags);
        // An article that is already a favourite keeps its type; a new one gets type 0.
        const ArticleUpdater updater = ArticleDB::updateFavourite(*article.id, wasFavourited ? article.favouriteType : 0, now,
                                                                  {categories, tags, wasFavourited}, &txn);
        if (updater)
            propagateAfterCommit(after, article, updater);
    }
    // One count change per category for the whole bulk: three joins and one leave become a single
    // +2.
    for (const QString &uuid : deltas.keys())
        CategoryProvider::instance()->increaseCount(uuid, deltas.value(uuid), txn, after);
    return int(articles.size());
}

void unmark(const Article &article, qint64 time, Database &txn, AfterCommit &after)
{
    // A negative favouriteType means not favourited.
    const ArticleUpdater updater = ArticleDB::updateFavourite(*article.id, -1, time, {}, &txn);
    if (!updater)
        return;
    // Recycling has already taken a recycled article off its categories' counts, so lowering them
    // here again would count it out twice.
    if (countedInCategories(article)) {
        for (const QString &uuid : article.categories)
            CategoryProvider::instance()->increaseCount(uuid, -1, txn, after);
    }
    propagateAfterCommit(after, article, updater);
}

} // namespace

Task<int> ArticleOperatorMarking::markByIDs(QList<qint64> ids, std::optional<MembershipChanges> updatedCategories,
                                            std::optional<MembershipChanges> updatedTags)
{
    AfterCommit after;
    const int count = SessionDb::transaction([&](Database &txn) {
        const QList<Article> articles = readArticles(ids, QStringLiteral("deletedAt IS NULL AND recycleState = 0"), txn);
        return bulkMarkArticle(articles, txn, after, updatedCategories, updatedTags);
    });
    co_await after.run();
    co_return count;
}

Task<int> ArticleOperatorMarking::unmarkByIDs(QList<qint64> ids, qint64 time)
{
    AfterCommit after;
    const int count = SessionDb::transaction([&](Database &txn) {
        // Recycled articles are read too, unlike in markByIDs; unmark then leaves their category
        // counts alone.
        const QList<Article> articles = readArticles(ids, QStringLiteral("deletedAt IS NULL"), txn);
        for (const Article &article : articles)
            unmark(article, time, txn, after);
        return int(articles.size());
    });
    co_await after.run();
    co_return count;
}

Task<bool> ArticleOperatorMarking::updateCategoriesTagsByID(qint64 id, CategoriesTagsUpdate update)
{
    // The article and the category count change in one commit: a crash between two commits
    // would leave the count wrong for good.
    AfterCommit after;
    const bool changed = SessionDb::transaction([&](Database &txn) {
        const std::optional<Article> article = ArticleDB::getOneBy({.id = id});
        if (!article)
            return false;
        const qint64 now = Clock::nowMs();
        if (ArticleDB::updateCategoriesTags(update.categories, id, now, update.tags, &txn) == 0)
            return false;
        // Repeats on the live copies what was written to the row, with the same timestamp. A list
        // that is not set in the update stays as it is.
        const ArticleUpdater updater = [categories = update.categories, tags = update.tags, now](Article &a) {
            if (categories) {
                a.categories = *categories;
                a.categoryUpdatedAt = now;
            }
            if (tags) {
                a.tags = *tags;
                a.tagsUpdatedAt = now;
            }
        };
        propagateAfterCommit(after, *article, updater);
        // isAddCategory is an optional flag, so this tests that it is set, not that it is true; a
        // leave passes as well.
        if (update.categories && update.updateCountCategoryUUID && update.isAddCategory && countedInCategories(*article)) {
            // Only a real join or leave moves the count, so that a repeated toggle cannot drift it.
            const QString &uuid = *update.updateCountCategoryUUID;
            const bool wasIn = article->categories.contains(uuid);
            const bool isIn = update.categories->contains(uuid);
            // The count moves only when the lists differ in the stated direction. Going from [A]
            // to [A, B] with B as an add gives +1; with the flag set to false the same lists
            // change nothing.
            if (wasIn != isIn && isIn == *update.isAddCategory)
                CategoryProvider::instance()->increaseCount(uuid, isIn ? 1 : -1, txn, after);
        }
        return true;
    });
    co_await after.run();
    co_return changed;
}
