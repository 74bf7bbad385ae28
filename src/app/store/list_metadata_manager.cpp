/*
 * Keeps the totals of the built-in article lists and of the mark notes in memory, so that showing
 * them needs no query. They are computed from the database when a session opens or logs in, moved
 * by differences as articles and notes change, and zeroed at logout. Notes are counted twice over:
 * per article in the map of the with-mark-notes list, and as one overall total. The differences
 * build on the loaded figures, so a change reported twice or left out stays in the totals until
 * the next load.
 */
#include "store/list_metadata_manager.h"

#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "db/session_participants.h"

namespace {

// One grouped pass over the live articles gives load all its list totals except the not organised
// one.
const QString kCountByKindFavouriteAndRecycle = QStringLiteral(
    "SELECT COUNT(*) AS total, kind, favouriteType, recycleState\n"
    "FROM article\n"
    "WHERE deletedAt IS NULL\n"
    "GROUP BY kind, favouriteType, recycleState\n");
// Both label columns must be blank. A NULL in either makes the condition NULL, and such an article
// is not counted.
const QString kCountNotOrganised = QStringLiteral(
    "SELECT COUNT(*) AS total\n"
    "FROM article\n"
    "WHERE deletedAt IS NULL AND recycleState = 0\n"
    "  AND favouriteType != -1\n"
    "  AND (TRIM(categories) == '' AND TRIM(tags) == '')\n");
// The live mark notes joined with their live, not recycled articles, counted per article uuid:
// the notes of each uuid times its articles, and no row where it has none. The notes are
// grouped first, so each article is looked up once, not once per note.
const QString kCountMarkNotesByArticle = QStringLiteral(
    "SELECT g.total * (SELECT COUNT(*) FROM article AS a\n"
    "                  WHERE a.uuid = g.articleUUID AND a.deletedAt IS NULL AND a.recycleState = 0) AS total,\n"
    "  g.articleUUID\n"
    "FROM (SELECT COUNT(*) AS total, articleUUID FROM mark_note WHERE deletedAt IS NULL GROUP BY articleUUID) AS g\n");
// There is no join with article here, so notes of recycled articles count too, and this total can
// exceed the sum of the per-article counts.
const QString kCountMarkNotes = QStringLiteral("SELECT COUNT(*) AS total FROM mark_note WHERE deletedAt is NULL");

// Does not notify, so that callers can tell listeners only when it matters.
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
    // Every loop over the counters walks this list, and byId searches it. A new built-in list has
    // to be added here, and given its own total in load.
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
    // One hook serves both start-up and login because load replaces the figures instead of adding
    // to them.
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { ListMetadataManager::load(); });
    SessionParticipants::set(SessionSlot::ListCounters,
                             {.open = load, .login = load, .logout = SessionHooks::sync([](const SessionContext &) { reset(); })});
}

void ListMetadataManager::load()
{
    Database &db = SessionDb::handle();
    int all = 0, recycled = 0, read = 0, unread = 0, favouritedArticles = 0, favouritedLinks = 0;
    // Say the groups are 5 articles of kind 1 with favouriteType -1, 3 of kind 0 with
    // favouriteType 0, 2 of kind 0 with favouriteType 1, and 4 recycled. Then all is 10, recycled
    // 4, unread 5, read 5, favourited 3 + 2 = 5, and not favourited 10 - 2 - 3 = 5.
    for (const Row &row : db.select(kCountByKindFavouriteAndRecycle)) {
        const int total = int(row.toInt(QStringLiteral("total")));
        // A recycled article counts for the recycle bin alone, whatever its kind or favourite
        // type.
        if (row.toInt(QStringLiteral("recycleState")) == 1) {
            recycled += total;
            continue;
        }
        all += total;
        (row.toInt(QStringLiteral("kind")) == 1 ? unread : read) += total;
        // Other values, such as -1, are added nowhere; they show up as the remainder in the
        // UnFavourited total below.
        const qint64 favouriteType = row.toInt(QStringLiteral("favouriteType"));
        if (favouriteType == 0)
            favouritedArticles += total;
        else if (favouriteType == 1)
            favouritedLinks += total;
    }
    const int notOrganised = int(db.scalar(kCountNotOrganised).toLongLong());
    QHash<QString, int> markNotesByArticle;
    for (const Row &row : db.select(kCountMarkNotesByArticle)) {
        // The query yields 0 for notes whose article is deleted or recycled. Those are kept out so
        // that an entry in the map means at least one countable note.
        if (const int total = int(row.toInt(QStringLiteral("total"))); total > 0)
            markNotesByArticle.insert(row.toText(QStringLiteral("articleUUID")), total);
    }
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
    // Listeners run only after the article totals and the map are in place, so one that reads
    // several lists does not mix old and new figures.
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

// Moves each list's total by comparing whether it holds the article before and after the change. A
// list that held the old state but not the new gets 0 - 1 = -1; one that holds both gets 0 and
// stays silent. The two articles must be states of the same article, with the old one taken before
// the change.
void ListMetadataManager::updateCount(const Article &newArticle, const Article &oldArticle, bool isRecycle, bool isRestore)
{
    for (ArticleListMeta *list : allArticleList()) {
        // Such a list cannot be judged from the two article states, so its total is left alone.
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
        // Recycling dropped the article's entry, so its count has to come from the database again.
        // The overall note total stays as it is in both directions, since it includes notes of
        // recycled articles.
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
    // The updater works on a copy, which leaves the untouched article to serve as the old state.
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

// Lowers the recycle bin only, so the count must cover only articles that were in the bin, which
// the other lists had already given up.
void ListMetadataManager::onArticleDeleted(int count)
{
    ListMetadata *recycleBin = ArticleListMeta::Recycled();
    add(recycleBin, -count);
    recycleBin->notifyListeners();
}

// Unlike onArticleDeleted, the article may come from any list, so each is asked whether it holds
// it. The article must be passed as it was before deletion, or the wrong totals are lowered.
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
    // The list gains an article only with its first note; going from 2 to 3 notes changes the map
    // but not which articles are in it.
    if (before == 0)
        withMarkNote->notifyListeners();
    ListMetadata *markNotes = defaultMarkNoteListMeta();
    add(markNotes, 1);
    markNotes->notifyListeners();
}

// The keys are article uuids, and only the length of each value matters. With 3 notes counted,
// deleting 2 leaves 1; deleting all 3 erases the entry, so the map never keeps a zero from here.
void ListMetadataManager::onMarkNotesDeleted(const QMap<QString, QStringList> &deleted)
{
    WithMarkNoteList *withMarkNote = withMarkNoteList();
    QHash<QString, int> &counts = withMarkNote->markNoteCounts();
    int total = 0;
    for (auto it = deleted.cbegin(); it != deleted.cend(); ++it) {
        total += int(it.value().size());
        const auto entry = counts.find(it.key());
        // An article without an entry, such as a recycled one, still had its notes added to the
        // total above, because the overall count includes them.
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
    // Copied out first, as the iterator is no longer valid after the removal. The map is thus the
    // source of the number taken off the overall total, and an article without an entry changes
    // nothing.
    const int removed = entry.value();
    withMarkNote->markNoteCounts().remove(articleUUID);
    withMarkNote->notifyListeners();
    ListMetadata *markNotes = defaultMarkNoteListMeta();
    add(markNotes, -removed);
    markNotes->notifyListeners();
}
