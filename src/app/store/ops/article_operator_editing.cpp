/*
 * Writes one aspect of an article row and then replays the same change on the live copies through
 * an ArticleUpdater. The database goes first: when it reports no changed row, the method returns
 * an empty updater and leaves the live copies alone. Values and times are captured once, so that
 * the row and the copies agree. The overload that takes a transaction queues the replay instead of
 * awaiting it.
 */
#include "store/ops/article_operator_groups.h"

#include "db/article_db.h"
#include "store/ops/after_commit.h"
#include "store/ops/article_state_manager.h"
#include "store/ops/mark_note_store_manager.h"
#include "store/lists/list_metadata_manager.h"
#include "util/clock.h"
#include "util/pinyin.h"

#include <cmath>

namespace {

ArticleUpdater contentUpdater(const QString &content, qint64 time, const ArticleOperatorEditing::ContentUpdate &options)
{
    // Captures by value, because the updater outlives this call: it is returned to the caller and
    // may wait in an AfterCommit queue.
    return [content, time, options](Article &a) {
        a.parsedContent = content;
        a.contentFacts.reset();
        a.extractError.reset();
        // Without a new text the copy keeps its old contextText, even though parsedContent has
        // changed.
        if (options.contentText)
            a.contextText = options.contentText;
        if (options.title && options.titlePinYin) {
            a.title = *options.title;
            a.titlePinYin = *options.titlePinYin;
        }
        // A user edit stamps editedAt and leaves lastFetchedAt alone; fetched content stamps
        // lastFetchedAt and clears editedAt, as the edited version has been replaced.
        if (options.edited) {
            a.editedAt = time;
        } else {
            a.lastFetchedAt = time;
            a.editedAt.reset();
        }
    };
}

} // namespace

Task<ArticleUpdater> ArticleOperatorEditing::updateRead(qint64 id, double progress)
{
    if (!std::isfinite(progress))
        co_return ArticleUpdater();
    // Read before the write, because the counters need the article as it was together with the
    // updater. Going from 0.2 to 0.7, they receive the row with 0.2 and an updater that sets 0.7.
    const std::optional<Article> article = ArticleDB::getOneBy({.id = id});
    if (!article)
        co_return ArticleUpdater();
    const qint64 now = Clock::nowMs();
    if (ArticleDB::updateRead(id, now, std::nullopt, progress) == 0)
        co_return ArticleUpdater();
    const ArticleUpdater updater = [progress, now](Article &a) {
        a.read = progress;
        a.lastReadAt = now;
    };
    ListMetadataManager::updateCountUseUpdater(*article, updater);
    co_await ArticleStateManager::updateStoreState(id, ReaderArticleUpdateEvent::commonEvent(updater), false, updater);
    co_return updater;
}

Task<ArticleUpdater> ArticleOperatorEditing::updateContent(qint64 id, QString content, qint64 time, ContentUpdate options)
{
    // Virtual, so the holder's own list rule decides whether this change may move the article in
    // or out.
    const bool inList = contentChangesMembership();
    if (ArticleDB::updateContent(options.contentText, options.edited, id, content, time, options.title, options.titlePinYin) == 0)
        co_return ArticleUpdater();
    const ArticleUpdater updater = contentUpdater(content, time, options);
    co_await ArticleStateManager::updateStoreState(
        id, ReaderArticleUpdateEvent::contentUpdateEvent(updater, options.refreshReaderContent), inList, updater);
    co_return updater;
}

ArticleUpdater ArticleOperatorEditing::updateContent(Database &txn, AfterCommit &after, qint64 id, const QString &content,
                                                     qint64 time, const ContentUpdate &options)
{
    if (ArticleDB::updateContent(options.contentText, options.edited, id, content, time, options.title, options.titlePinYin, &txn) == 0)
        return {};
    const ArticleUpdater updater = contentUpdater(content, time, options);
    // Only queued here: the live copies must not change before the caller's transaction has
    // committed. The updater holds its own copies, so content and options need not live that long.
    ArticleStateManager::updateStoreStateAfterCommit(
        after, id, ReaderArticleUpdateEvent::contentUpdateEvent(updater, options.refreshReaderContent),
        contentChangesMembership(), updater);
    return updater;
}

Task<ArticleUpdater> ArticleOperatorEditing::updateCustomTitle(std::optional<QString> customTitle, qint64 id,
                                                                    QString extractedTitle)
{
    const qint64 now = Clock::nowMs();
    // The pinyin follows the title that will be shown, so clearing the custom title brings back
    // the pinyin of extractedTitle.
    const QString pinyin = tryGetPinYin(customTitle ? *customTitle : extractedTitle);
    if (ArticleDB::updateCustomTitle(customTitle, id, now, pinyin) == 0)
        co_return ArticleUpdater();
    const ArticleUpdater updater = [customTitle, now, pinyin](Article &a) {
        a.useCustomTitle = customTitle.has_value();
        if (customTitle)
            a.customTitle = *customTitle;
        a.lastCustomTitleAt = now;
        a.titlePinYin = pinyin;
    };
    // Read again after the write, so that the loaded mark notes take over the new title and not
    // the previous one.
    if (const std::optional<Article> retitled = ArticleDB::getListRowBy({.id = id}))
        MarkNoteStoreManager::followArticleTitle(retitled->uuid, *retitled);
    co_await ArticleStateManager::updateStoreState(id, ReaderArticleUpdateEvent::customTitleEvent(updater), false, updater);
    co_return updater;
}

Task<ArticleUpdater> ArticleOperatorEditing::updateSummary(qint64 id, QString summary)
{
    const qint64 now = Clock::nowMs();
    if (ArticleDB::updateSummary(id, summary, now) == 0)
        co_return ArticleUpdater();
    // Uses the same time as the row, so the live copies carry the summaryUpdatedAt that was passed
    // to the database.
    const ArticleUpdater updater = [summary, now](Article &a) {
        a.summaryUpdatedAt = now;
        a.summary = summary;
    };
    co_await ArticleStateManager::updateStoreState(id, ReaderArticleUpdateEvent::summaryUpdateEvent(updater), false, updater);
    co_return updater;
}
