#include "store/lists/list_metadata_manager.h"

#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "session/session_participants.h"
#include "sql/statement.h"

namespace {

// The counts of the live rows in the recycle bin and out of it, by kind and by favourite type;
// each reads a small covering index that holds just the rows it counts (SessionSchema). The
// live rows are all rows but the soft-deleted ones: SQLite counts a whole table by its pages,
// not by its rows.
const QString kCountRows = QStringLiteral("SELECT COUNT(*) FROM article");
const QString kCountDeleted = QStringLiteral("SELECT COUNT(*) FROM article WHERE deletedAt IS NOT NULL");
const QString kCountRecycled = QStringLiteral("SELECT COUNT(*) FROM article WHERE deletedAt IS NULL AND recycleState = 1");
const QString kCountUnread = QStringLiteral("SELECT COUNT(*) FROM article WHERE deletedAt IS NULL AND recycleState != 1 AND kind = 1");
const QString kCountFavouriteType =
    QStringLiteral("SELECT COUNT(*) FROM article WHERE deletedAt IS NULL AND recycleState != 1 AND favouriteType = ?");

int count(Database &db, const QString &sql, const QVariantList &args = {})
{
    return int(db.scalar(sql, args).toLongLong());
}

const QString kCountNotOrganised = QStringLiteral(
    "SELECT COUNT(*) AS total\n"
    "FROM article\n"
    "WHERE deletedAt IS NULL AND recycleState = 0\n"
    "  AND favouriteType != -1\n"
    "  AND (TRIM(categories) == '' AND TRIM(tags) == '')\n");

// The live mark notes joined with their live, not recycled articles, counted per article uuid:
// one row per article with the number of its uuid's notes, summed per uuid by the caller (a
// uuid can name two articles). The notes are grouped first, so each article is looked up
// once, not once per note.
const QString kCountMarkNotesByArticle = QStringLiteral(
    "SELECT g.total, g.articleUUID\n"
    "FROM (SELECT COUNT(*) AS total, articleUUID FROM mark_note WHERE deletedAt IS NULL GROUP BY articleUUID) AS g\n"
    "CROSS JOIN article AS a ON a.uuid = g.articleUUID\n"
    "WHERE a.deletedAt IS NULL AND a.recycleState = 0\n");
const QString kCountMarkNotes = QStringLiteral("SELECT COUNT(*) AS total FROM mark_note WHERE deletedAt is NULL");

void add(ListMetadata *list, int delta)
{
    list->setTotals(list->totals() + delta);
}

void setAndNotify(ListMetadata *list, int totals)
{
    list->setTotals(totals);
    list->notifyListeners();
}

} // namespace

const QList<ArticleListMeta *> &ListMetadataManager::otherArticleList()
{
    static const QList<ArticleListMeta *> lists{ArticleListMeta::Unread(),       ArticleListMeta::Read(),
                                                ArticleListMeta::Favourited(),   ArticleListMeta::NotOrganized(),
                                                ArticleListMeta::FavouritedLink(), ArticleListMeta::UnFavourited(),
                                                ArticleListMeta::WithMarkNote()};
    return lists;
}

const QList<ArticleListMeta *> &ListMetadataManager::allArticleList()
{
    static const QList<ArticleListMeta *> lists =
        QList<ArticleListMeta *>{ArticleListMeta::Default(), ArticleListMeta::Recycled()} + otherArticleList();
    return lists;
}

ArticleListMeta *ListMetadataManager::byId(const QString &id)
{
    for (ArticleListMeta *list : allArticleList()) {
        if (list->id() == id)
            return list;
    }
    return nullptr;
}

WithMarkNoteList *ListMetadataManager::withMarkNoteList()
{
    return ArticleListMeta::WithMarkNote();
}

void ListMetadataManager::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { ListMetadataManager::load(); });
    SessionParticipants::set(SessionSlot::ListCounters,
                             {.open = load, .login = load, .logout = SessionHooks::sync([](const SessionContext &) { reset(); })});
}

void ListMetadataManager::load()
{
    Database &db = SessionDb::handle();
    // Live rows in the recycle bin count there and nowhere else; every other live row counts
    // in "all", as unread when its kind is 1 and as read otherwise, and by its favourite type.
    const int recycled = count(db, kCountRecycled);
    const int all = count(db, kCountRows) - count(db, kCountDeleted) - recycled;
    const int unread = count(db, kCountUnread);
    const int read = all - unread;
    const int favouritedArticles = count(db, kCountFavouriteType, {0});
    const int favouritedLinks = count(db, kCountFavouriteType, {1});
    const int notOrganised = int(db.scalar(kCountNotOrganised).toLongLong());
    QHash<QString, int> markNotesByArticle;
    // Stepped through here: a map of thousands of entries is built without a row for each.
    Statement byArticle(db.handle(), kCountMarkNotesByArticle);
    while (byArticle.step())
        markNotesByArticle[byArticle.columnText(1)] += int(byArticle.columnInt(0));
    const int markNotes = int(db.scalar(kCountMarkNotes).toLongLong());

    ArticleListMeta::Default()->setTotals(all);
    ArticleListMeta::Recycled()->setTotals(recycled);
    ArticleListMeta::Unread()->setTotals(unread);
    ArticleListMeta::Read()->setTotals(read);
    ArticleListMeta::Favourited()->setTotals(favouritedLinks + favouritedArticles);
    ArticleListMeta::NotOrganized()->setTotals(notOrganised);
    ArticleListMeta::FavouritedLink()->setTotals(favouritedLinks);
    ArticleListMeta::UnFavourited()->setTotals(all - favouritedLinks - favouritedArticles);
    withMarkNoteList()->markNoteCounts() = markNotesByArticle;
    for (ArticleListMeta *list : allArticleList())
        list->notifyListeners();
    setAndNotify(defaultMarkNoteListMeta(), markNotes);
}

void ListMetadataManager::reset()
{
    // The with-mark-notes count goes too: it belongs to the database being closed.
    withMarkNoteList()->markNoteCounts().clear();
    for (ArticleListMeta *list : allArticleList())
        setAndNotify(list, 0);
    setAndNotify(defaultMarkNoteListMeta(), 0);
}

void ListMetadataManager::updateCount(const Article &newArticle, const Article &oldArticle, bool isRecycle, bool isRestore)
{
    for (ArticleListMeta *list : allArticleList()) {
        if (!list->hasPredicate())
            continue;
        const bool heldOld = list->holds(oldArticle);
        const bool holdsNew = list->holds(newArticle);
        add(list, int(holdsNew) - int(heldOld));
        if (heldOld != holdsNew)
            list->notifyListeners();
    }
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    if (isRestore) {
        const qint64 count = MarkNoteDB::countMarkNoteByArticle(newArticle.uuid);
        if (count > 0) {
            withMarkNote->markNoteCounts().insert(newArticle.uuid, int(count));
            withMarkNote->notifyListeners();
        }
    } else if (isRecycle && withMarkNote->markNoteCounts().remove(newArticle.uuid) > 0) {
        withMarkNote->notifyListeners();
    }
}

void ListMetadataManager::updateCountUseUpdater(const Article &article, const ArticleUpdater &updater, bool isRecycle)
{
    Article changed = article;
    updater(changed);
    updateCount(changed, article, isRecycle);
}

void ListMetadataManager::onArticleCreated(const Article &article)
{
    for (ArticleListMeta *list : allArticleList()) {
        if (list->holds(article)) {
            add(list, 1);
            list->notifyListeners();
        }
    }
}

void ListMetadataManager::onArticleDeleted(int count)
{
    ListMetadata *recycleBin = ArticleListMeta::Recycled();
    add(recycleBin, -count);
    recycleBin->notifyListeners();
}

void ListMetadataManager::onArticleDeletedForSync(const Article &article)
{
    for (ArticleListMeta *list : allArticleList()) {
        if (list->holds(article)) {
            add(list, -1);
            list->notifyListeners();
        }
    }
    // A recycled article's mark notes left the map when it was recycled.
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    if (article.recycleState != 1 && withMarkNote->markNoteCounts().remove(article.uuid) > 0)
        withMarkNote->notifyListeners();
}

void ListMetadataManager::onMarkNoteCreated(const QString &articleUUID)
{
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    const int before = withMarkNote->markNoteCounts().value(articleUUID, 0);
    withMarkNote->markNoteCounts().insert(articleUUID, before + 1);
    if (before == 0)
        withMarkNote->notifyListeners();
    ListMetadata *markNotes = defaultMarkNoteListMeta();
    add(markNotes, 1);
    markNotes->notifyListeners();
}

void ListMetadataManager::onMarkNotesDeleted(const QMap<QString, QStringList> &deleted)
{
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    QHash<QString, int> &counts = withMarkNote->markNoteCounts();
    int total = 0;
    for (auto it = deleted.cbegin(); it != deleted.cend(); ++it) {
        total += int(it.value().size());
        const auto entry = counts.find(it.key());
        if (entry == counts.end())
            continue;
        const int left = entry.value() - int(it.value().size());
        if (left > 0)
            entry.value() = left;
        else
            counts.erase(entry);
    }
    withMarkNote->notifyListeners();
    ListMetadata *markNotes = defaultMarkNoteListMeta();
    add(markNotes, -total);
    markNotes->notifyListeners();
}

void ListMetadataManager::onMarkNoteDeletedByArticle(const QString &articleUUID)
{
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    const auto entry = withMarkNote->markNoteCounts().constFind(articleUUID);
    if (entry == withMarkNote->markNoteCounts().cend())
        return;
    const int removed = entry.value();
    withMarkNote->markNoteCounts().remove(articleUUID);
    withMarkNote->notifyListeners();
    ListMetadata *markNotes = defaultMarkNoteListMeta();
    add(markNotes, -removed);
    markNotes->notifyListeners();
}
