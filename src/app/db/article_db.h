#pragma once

#include "model/array_match.h"
#include "model/article.h"
#include "model/article_updater.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Database;
class Statement;

// The table article. Every operation runs on the session database, or on txn when given.
// where and orderBy texts are the program's own SQL; values come in only as arguments.
namespace ArticleDB {

using ArticleListText::arrayStringFromString;
using ArticleListText::stringFromArray;

// The 30 columns an article of a list view is read with; summary and contextText are cut to
// their first 99 characters in SQL.
const QStringList &_columnForListView();
// What a row of a list page reads: the list-view columns but the content, the largest of an
// article, in whose place come three facts about it (Article::contentFacts).
const QStringList &_columnForListRow();
// The 9 columns the exporters read.
const QStringList &_columnForExport();
// The 19 columns of a search candidate; parsedContent cut to its first 9 characters.
const QStringList &_columnForSearch();

// ---- reads ----

struct ListOptions {
    std::optional<int> limit = std::nullopt;
    std::optional<int> offset = std::nullopt;
    QString orderBy = {};
};
// An empty where reads every row.
QList<Article> list(const QString &where, const QVariantList &whereArgs = {}, const ListOptions &options = {},
                    Database *txn = nullptr);
// As list, in the list-row projection: the articles hold no content, only its facts.
QList<Article> listRows(const QString &where, const QVariantList &whereArgs = {}, const ListOptions &options = {},
                        Database *txn = nullptr);

// The first key given wins, in the order id, uuid, link; soft-deleted rows never match, and a
// call without any key matches nothing.
struct ArticleKey {
    std::optional<qint64> id = std::nullopt;
    std::optional<QString> uuid = std::nullopt;
    std::optional<QString> link = std::nullopt;
};
std::optional<Article> getOneBy(const ArticleKey &key, Database *txn = nullptr);
// As getOneBy, in the list-row projection: for a list to hold, or a state to count.
std::optional<Article> getListRowBy(const ArticleKey &key, Database *txn = nullptr);

QList<qint64> getIDList(const QString &where, const QVariantList &whereArgs = {});
// Recycled, not deleted articles; with a time, only those recycled strictly before it.
QList<qint64> getAllRecycledID(std::optional<qint64> recycledBefore = std::nullopt, Database *txn = nullptr);
// Articles among ids, not deleted and in the given recycle state, holding only their
// favourite state, lists, recycle state and creation time.
QList<Article> getFavouriteStateListByIDs(const QList<qint64> &ids, int recycleState, Database *txn = nullptr);
// Only id, categories and tags; deleted rows too.
std::optional<Article> getCategoriesTags(qint64 id);
// The stored plain text; none when the article has none or is gone.
std::optional<QString> plainTextOf(qint64 id, Database *db = nullptr);
// The distinct tag uuids of the matching rows, in order of first appearance.
QStringList getTagUUIDListInUsing(const QString &where, const QVariantList &whereArgs = {});
// The whole summary, "" when there is none; deleted rows too.
QString getSummaryByID(qint64 id);
// The whole HTML content, "" when there is none; deleted rows too.
QString getParsedContentByUUID(const QString &uuid);
QList<Article> getListForExport(const QString &where, const QVariantList &whereArgs = {});

// ---- writes ----
// Each returns the rows it changed unless it says otherwise.

// Gives the record its title pinyin, syncState 2 and syncStateChangedAt now, and inserts it;
// returns the new row id. Fails when the record has no createdAt.
qint64 create(Article &article);

qint64 updateRead(qint64 id, qint64 time, std::optional<ArticleKind> kind = std::nullopt,
                  std::optional<double> progress = std::nullopt);
// title and titlePinYin are written only when both are given; edited stamps editedAt,
// otherwise lastFetchedAt is stamped and editedAt cleared.
qint64 updateContent(const std::optional<QString> &contextText, bool edited, qint64 id, const QString &parsedContent,
                     qint64 time, const std::optional<QString> &title = std::nullopt,
                     const std::optional<QString> &titlePinYin = std::nullopt, Database *txn = nullptr);
// Without a custom title the flag goes off and the old text stays.
qint64 updateCustomTitle(const std::optional<QString> &customTitle, qint64 id, qint64 time, const QString &titlePinYin);
// Also changes a soft-deleted row.
qint64 updateSummary(qint64 id, const QString &summary, qint64 time);
// Also changes a soft-deleted row.
qint64 updateCategoriesTags(const std::optional<QStringList> &categories, qint64 id, qint64 time,
                            const std::optional<QStringList> &tags = std::nullopt, Database *txn = nullptr);

struct FavouriteLists {
    std::optional<QStringList> categories = std::nullopt;
    std::optional<QStringList> tags = std::nullopt;
    bool updatedCategoryTagOnly = false;
};
// Favourite type 0 or 1 also writes both lists (an absent one as empty); -1 keeps them.
// Returns the updater of the write, empty when no row changed.
ArticleUpdater updateFavourite(qint64 id, int favouriteType, qint64 time, const FavouriteLists &lists = {},
                               Database *txn = nullptr);
qint64 updateRecycleStateByIDs(const QList<qint64> &ids, int recycleState, qint64 time, Database *txn = nullptr);
// Soft deletion at now.
qint64 deleteByIDs(const QList<qint64> &ids, Database *txn = nullptr);
// Takes the uuid out of every article's list text, deleted rows included; not marked for
// sync. Returns the total of rows changed.
qint64 deleteTag(const QString &tagUUID);
qint64 deleteCategory(const QString &categoryUUID);

// ---- search ----

// The category and tag part of a search filter. A null category list is the same as an
// empty one.
struct SearchFilter {
    std::optional<QStringList> categories = std::nullopt;
    ArrayMatch categoryMatch = ArrayMatch::All;
    bool includeUncategorized = false;
    bool includeUntagged = false;
    QStringList tags = {};
    ArrayMatch tagMatch = ArrayMatch::All;

    // Whether it keeps only the articles of some categories or tags (or of none).
    bool restrictsToLists() const
    {
        return (categories && !categories->isEmpty()) || includeUncategorized || !tags.isEmpty() || includeUntagged;
    }
};
// The condition items (joined with " AND ") and their arguments, in binding order.
struct SearchCondition {
    QStringList conditions;
    QVariantList arguments;
    QString where() const { return conditions.join(QStringLiteral(" AND ")); }
};
// Without a recycle state only deleted rows are left out; a category or tag group restricts
// the search to favourited articles.
SearchCondition _searchCondition(const SearchFilter &filter, std::optional<int> recycleState);
QList<Row> _search(const QStringList &columns, const SearchFilter &filter, std::optional<int> recycleState,
                   Database *db = nullptr);

// Candidates in the given recycle state (0 outside, 1 inside the recycle bin), in the
// database's order.
QList<Article> getListForSearch(const SearchFilter &filter, int recycleState, Database *db = nullptr);
// What a search reads of the library.
struct CandidateQuery {
    SearchFilter filter;
    // 0 outside, 1 inside the recycle bin.
    int recycleState = 0;
    // A full-text index query: only the articles it finds in the index are candidates, and
    // every article the index does not hold yet.
    std::optional<QString> indexMatch = std::nullopt;
    // Only the ids from first to last, both included.
    std::optional<std::pair<qint64, qint64>> idRange = std::nullopt;
};
// The ids a search has to read, ascending: from the index alone, or from the filter when
// there is no index query. No article row is read for the index.
QList<qint64> searchCandidateIDs(Database &db, const CandidateQuery &query);
// The span from the lowest to the highest article id cut into at most count ranges of like
// width, ascending; none without articles.
QList<std::pair<qint64, qint64>> idRanges(Database &db, qsizetype count);
// A candidate as a search's scan reads it: what a found article keeps of its row, and the
// texts it is matched in as stored (UTF-8, valid during the visit only).
struct SearchCandidate {
    qint64 id = 0;
    qint64 createdAt = 0;
    qint64 lastReadAt = 0;
    QString titlePinYin;
    QByteArrayView shownTitle; // the custom title when it is used
    QByteArrayView summary;
    std::optional<QByteArrayView> plainText; // none when the article has none
};
// The candidates among ids (ascending) that pass the filter, one row at a time, in id order,
// on db (a search's own connection): a search of a library keeps of each little more than its
// score. visit returns false to stop.
using SearchCandidateVisitor = std::function<bool(const SearchCandidate &)>;
void forEachSearchCandidate(Database &db, const CandidateQuery &query, const QList<qint64> &ids,
                            const SearchCandidateVisitor &visit);
// The search rows of the articles with these ids that are still stored and not deleted, by
// id, for the rows of a result as they are shown.
QHash<qint64, Article> getSearchModelsByIDs(const QList<qint64> &ids, Database *db = nullptr);
// uuids of the matching articles, recycled or not.
QStringList getUUIDListForSearch(const SearchFilter &filter, Database *db = nullptr);
// The columns of _columnForSearch, in its order.
namespace SearchColumn {
enum : int {
    Id, Uuid, Kind, KindUpdatedAt, Title, UseCustomTitle, CustomTitle, TitlePinyin, Link,
    Content, PlainText, Summary, Read, LastReadAt, FavouriteType, Categories, Tags, CreatedAt,
    RecycleState, Count
};
}
// The current row of a statement of the _columnForSearch columns, read by index.
Article articleSearchModelFromJson(const Statement &row);

} // namespace ArticleDB
