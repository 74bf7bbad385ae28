#include "store/marknote/mark_note_by_article_store.h"

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "html/mark_highlights.h"
#include "store/lists/sort_tables.h"

#include <algorithm>

SupportedSortOptions<MarkNote> &unsortedMarkNoteOptions()
{
    static SupportedSortOptions<MarkNote> table(QStringLiteral("marknote_unsorted"),
                                                {fakeColumnSortIndicator<MarkNote>(fakeSortPlaceholderDate())});
    return table;
}

MarkNoteByArticleStore::MarkNoteByArticleStore(QString articleUUID)
    : MarkNoteStoreInterface(unsortedMarkNoteOptions().defaultSortOption(), true), m_articleUUID(std::move(articleUUID))
{
}

void MarkNoteByArticleStore::readOrderedIDs()
{
    m_orderedIDs = MarkHighlights::orderedIDs(ArticleDB::getParsedContentByUUID(m_articleUUID));
}

namespace {

// The one ordering of an article's marks: two highlighted marks by their place in the
// document, any other pair by creation time.
bool comesBefore(const MarkNote &a, const MarkNote &b, const QStringList &order)
{
    const qsizetype placeA = order.indexOf(a.uuid);
    const qsizetype placeB = order.indexOf(b.uuid);
    if (placeA >= 0 && placeB >= 0)
        return placeA < placeB;
    return a.createdAt < b.createdAt;
}

// Before the first held mark the given one comes before. Mixing both rules in one comparer is
// no ordering, so the list is never sorted by it, only entered mark by mark.
qsizetype placeFor(const QList<MarkNotePtr> &held, const MarkNote &mark, const QStringList &order)
{
    qsizetype at = 0;
    while (at < held.size() && !comesBefore(mark, *held.at(at), order))
        ++at;
    return at;
}

} // namespace

Task<> MarkNoteByArticleStore::reload(Database *txn)
{
    readOrderedIDs();
    const QList<MarkNote> rows = MarkNoteDB::list(QStringLiteral("m.articleUUID = ? AND m.deletedAt IS NULL"), {m_articleUUID},
                                                  {.includeArticleTitle = true}, txn);
    // Highlighted marks in document order; then each mark without a highlight, oldest first,
    // goes in before the first highlighted one made after it.
    QList<MarkNotePtr> marks;
    QList<MarkNotePtr> loose;
    for (const MarkNote &row : rows)
        (m_orderedIDs.contains(row.uuid) ? marks : loose).append(std::make_shared<MarkNote>(row));
    const QStringList &order = m_orderedIDs;
    std::sort(marks.begin(), marks.end(), [&order](const MarkNotePtr &a, const MarkNotePtr &b) { return comesBefore(*a, *b, order); });
    std::stable_sort(loose.begin(), loose.end(), [](const MarkNotePtr &a, const MarkNotePtr &b) { return a->createdAt < b->createdAt; });
    for (MarkNotePtr &mark : loose)
        marks.insert(placeFor(marks, *mark, order), std::move(mark));
    m_list = marks;
    notifyListeners();
    co_return;
}

Task<> MarkNoteByArticleStore::loadMore(bool)
{
    co_await reload();
}

void MarkNoteByArticleStore::insert(MarkNotePtr note)
{
    readOrderedIDs();
    if (!m_orderedIDs.contains(note->uuid))
        return;
    m_list.insert(placeFor(m_list, *note, m_orderedIDs), std::move(note));
    notifyListeners();
}

bool MarkNoteByArticleStore::update(const QString &uuid, const MarkNoteUpdater &updater)
{
    for (const MarkNotePtr &mark : std::as_const(m_list)) {
        if (mark->uuid == uuid) {
            updater(*mark);
            notifyListeners();
            return true;
        }
    }
    return false;
}

bool MarkNoteByArticleStore::remove(const QString &uuid, bool notify)
{
    bool removed = m_orderedIDs.removeOne(uuid);
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i)->uuid == uuid) {
            m_list.removeAt(i);
            removed = true;
            break;
        }
    }
    if (removed && notify)
        notifyListeners();
    return removed;
}

void MarkNoteByArticleStore::removeArticle(const QString &articleUUID)
{
    if (articleUUID != m_articleUUID)
        return;
    clear();
}

void MarkNoteByArticleStore::clear()
{
    m_orderedIDs.clear();
    m_list.clear();
    notifyListeners();
}

QList<qint64> MarkNoteByArticleStore::getAllID()
{
    QList<qint64> ids;
    for (const MarkNotePtr &mark : std::as_const(m_list)) {
        if (mark->id)
            ids.append(*mark->id);
    }
    return ids;
}
