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

Task<> MarkNoteByArticleStore::reload(Database *txn)
{
    readOrderedIDs();
    const QList<MarkNote> rows = MarkNoteDB::list(QStringLiteral("m.articleUUID = ? AND m.deletedAt IS NULL"), {m_articleUUID},
                                                  {.includeArticleTitle = true}, txn);
    // Highlighted marks in document order; each mark without a highlight goes before the
    // first highlighted one made after it. (Mixing both rules in one comparer is no ordering.)
    QList<MarkNotePtr> marks;
    QList<MarkNotePtr> loose;
    for (const MarkNote &row : rows)
        (m_orderedIDs.contains(row.uuid) ? marks : loose).append(std::make_shared<MarkNote>(row));
    const QStringList &order = m_orderedIDs;
    std::sort(marks.begin(), marks.end(),
              [&order](const MarkNotePtr &a, const MarkNotePtr &b) { return order.indexOf(a->uuid) < order.indexOf(b->uuid); });
    std::stable_sort(loose.begin(), loose.end(), [](const MarkNotePtr &a, const MarkNotePtr &b) { return a->createdAt < b->createdAt; });
    qsizetype at = 0;
    for (MarkNotePtr &mark : loose) {
        while (at < marks.size() && (!order.contains(marks.at(at)->uuid) || marks.at(at)->createdAt <= mark->createdAt))
            ++at;
        marks.insert(at++, std::move(mark));
    }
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
    const qsizetype place = m_orderedIDs.indexOf(note->uuid);
    if (place < 0)
        return;
    qsizetype at = 0;
    while (at < m_list.size()) {
        const qsizetype held = m_orderedIDs.indexOf(m_list.at(at)->uuid);
        if (held < 0 || held > place)
            break;
        ++at;
    }
    m_list.insert(at, std::move(note));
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
