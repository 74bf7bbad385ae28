#pragma once

#include "model/article.h"
#include "model/article_updater.h"
#include "util/async_lock.h"
#include "util/task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class AfterCommit;
class Database;

// The six groups of article operations. Each operation writes the article rows, then brings
// every live copy of the article up to date with the same change (the current list store,
// the shown search result, the opened reader, the speech playlist), adjusts the list counters
// and the category counts. Operations that run in a transaction change nothing in memory
// before the commit, and nothing at all when it rolls back. An operation does the same on
// every holder; a holder only supplies the read-later lock and the editing flag.

// The optional parts of a content update.
struct ArticleContentUpdate {
    std::optional<QString> contentText = std::nullopt;
    bool edited = false;
    bool refreshReaderContent = true;
    // Written only when both are given.
    std::optional<QString> title = std::nullopt;
    std::optional<QString> titlePinYin = std::nullopt;
};

// Reading progress, content, custom title and summary. Carried by every list store.
class ArticleOperatorEditing
{
public:
    using ContentUpdate = ArticleContentUpdate;

    virtual ~ArticleOperatorEditing() = default;

    // Whether a content change can move an article into or out of the holder's list: true
    // only for the with-mark-notes list, whose rule looks at the highlights in the content.
    virtual bool contentChangesMembership() const { return false; }

    // A progress that is not a finite number is ignored: nothing is written.
    Task<ArticleUpdater> updateRead(qint64 id, double progress);
    Task<ArticleUpdater> updateContent(qint64 id, QString content, qint64 time, ContentUpdate options = {});
    // For a caller inside its own transaction: writes within txn and queues the live-view
    // changes in after, which the caller runs once its transaction has committed.
    ArticleUpdater updateContent(Database &txn, AfterCommit &after, qint64 id, const QString &content, qint64 time,
                                 const ContentUpdate &options = {});
    // No custom title shows the extracted title again and keeps the stored custom text.
    Task<ArticleUpdater> updateCustomTitle(std::optional<QString> customTitle, qint64 id, QString extractedTitle);
    Task<ArticleUpdater> updateSummary(qint64 id, QString summary);
};

// Read history (kind Read) and read later (kind Unread). Each holder has its own lock that
// serialises its mark-as-read and its list operations.
class ArticleOperatorReadLater
{
public:
    virtual ~ArticleOperatorReadLater() = default;

    // A progress that is not a finite number is left out of the write.
    Task<ArticleUpdater> markAsRead(qint64 id, std::optional<double> readProgress = std::nullopt);
    // The progress is bounded to 0..1 first.
    Task<ArticleUpdater> markAsUnread(qint64 id, std::optional<double> readProgress = std::nullopt);
    // Each article as the single operation changes it, up to a thousand to a transaction;
    // the live views follow each commit. The number changed.
    Task<int> markAsReadByIDs(QList<qint64> ids);
    Task<int> markAsUnreadByIDs(QList<qint64> ids);

private:
    // Shared with the running operations, so that a holder dropped meanwhile leaves them a
    // lock to release.
    std::shared_ptr<AsyncLock> m_lock = std::make_shared<AsyncLock>();
};

// Favourites with their categories and tags.
class ArticleOperatorMarking
{
public:
    // In order: a uuid and whether the article joins (true) or leaves (false) it.
    using MembershipChanges = QList<std::pair<QString, bool>>;
    struct CategoriesTagsUpdate {
        std::optional<QStringList> categories = std::nullopt;
        std::optional<QStringList> tags = std::nullopt;
        // With categories, the one toggled category whose count follows.
        std::optional<QString> updateCountCategoryUUID = std::nullopt;
        std::optional<bool> isAddCategory = std::nullopt;
    };

    virtual ~ArticleOperatorMarking() = default;

    // Favourites the articles that are neither erased nor recycled, applying the changes; one
    // transaction. The number of articles found.
    Task<int> markByIDs(QList<qint64> ids, std::optional<MembershipChanges> updatedCategories = std::nullopt,
                        std::optional<MembershipChanges> updatedTags = std::nullopt);
    // Takes the articles out of the favourites; their lists stay in the row. One transaction.
    Task<int> unmarkByIDs(QList<qint64> ids, qint64 time);
    // Whether the row changed.
    Task<bool> updateCategoriesTagsByID(qint64 id, CategoriesTagsUpdate update);
};

// Into the recycle bin.
class ArticleOperatorRecycling
{
public:
    virtual ~ArticleOperatorRecycling() = default;

    // False for a missing, erased or already recycled article. One transaction.
    Task<bool> recycleByID(qint64 id, qint64 time);
    // The number of articles recycled; ids erased, recycled or unknown are passed over. One
    // transaction.
    Task<int> recycleByIDs(QList<qint64> ids);
};

// Out of the recycle bin.
class ArticleOperatorRestoring
{
public:
    virtual ~ArticleOperatorRestoring() = default;

    // Restores the recycled articles among ids, dropping categories and tags that no longer
    // exist from the favourites, and raises the counts of their categories; one transaction.
    // Whether any article was restored.
    Task<bool> restoreByIDs(QList<qint64> ids, qint64 time);
};

// Erasing for good (a soft deletion that the sync pushes).
class ArticleOperatorErasing
{
public:
    static constexpr qint64 kRecycleBinExpiryMs = 2'592'000'000; // 30 days

    virtual ~ArticleOperatorErasing() = default;

    // Whether any article was erased.
    Task<bool> deleteByIDs(QList<qint64> ids);
    // Erases the recycled articles, those recycled before `before` when given; one
    // transaction. The number erased.
    Task<int> deleteExpired(std::optional<qint64> before = std::nullopt);
};
