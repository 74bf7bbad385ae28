/*
 * Keeps a paged in-memory window on the mark notes: query() turns the style filter, the sort
 * choice, a limit and an offset into one request, readRows() runs it, and loadMore() or reload()
 * puts the rows into m_list. The length of m_list serves as the offset of the next page. A load
 * takes a copy of m_generation before it waits and compares it afterwards, so rows asked for under
 * an older filter or order are dropped.
 */
#include "store/marknote/mark_note_store.h"

#include "store/lists/sort_tables.h"
#include "store/ops/mark_note_store_manager.h"

#include <QPointer>

namespace {

ActivedSortOption<MarkNote> savedOrder()
{
    return SortTables::markNoteList().currentSortOption();
}

} // namespace

MarkNoteStore *MarkNoteStore::instance()
{
    // The initialiser runs once, so the store is registered once. It is never deleted, which lets
    // allMarkNotesContent() pass it on as a raw pointer.
    static MarkNoteStore *store = [] {
        auto *created = new MarkNoteStore();
        MarkNoteStoreManager::registerStore(created);
        return created;
    }();
    return store;
}

MarkNoteStore::MarkNoteStore() : MarkNoteStoreInterface(savedOrder().indicator, savedOrder().descending) {}

SupportedSortOptions<MarkNote> &MarkNoteStore::supportedSortOptions() const
{
    return SortTables::markNoteList();
}

void MarkNoteStore::insert(MarkNotePtr note)
{
    m_list.prepend(std::move(note));
    notifyListeners();
}

int MarkNoteStore::indexOf(const QString &uuid) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i)->uuid == uuid)
            return i;
    }
    return -1;
}

bool MarkNoteStore::containsMarkNote(const QString &uuid) const
{
    return indexOf(uuid) >= 0;
}

bool MarkNoteStore::update(const QString &uuid, const MarkNoteUpdater &updater)
{
    const int i = indexOf(uuid);
    if (i < 0)
        return false;
    updater(*m_list.at(i));
    notifyListeners();
    return true;
}

bool MarkNoteStore::remove(const QString &uuid, bool notify)
{
    const int i = indexOf(uuid);
    if (i < 0)
        return false;
    m_list.removeAt(i);
    if (notify)
        notifyListeners();
    return true;
}

void MarkNoteStore::removeArticle(const QString &articleUUID)
{
    // removeIf returns how many marks it dropped, so listeners hear once for the whole article and
    // not at all when it had none here.
    if (m_list.removeIf([&articleUUID](const MarkNotePtr &m) { return m->articleUUID == articleUUID; }) > 0)
        notifyListeners();
}

MarkNoteStore::RowsQuery MarkNoteStore::query(int limit, int offset, Database *txn) const
{
    RowsQuery q;
    if (m_styleName.isEmpty()) {
        q.where = QStringLiteral("m.deletedAt is NULL");
    } else {
        q.where = QStringLiteral("m.style = ? AND m.deletedAt is NULL");
        q.whereArgs = {m_styleName};
    }
    q.options = {.includeArticleTitle = true, .limit = limit, .offset = offset, .orderBy = sortIndicator().orderBy(descending())};
    q.txn = txn;
    return q;
}

Task<QList<MarkNote>> MarkNoteStore::readRows(RowsQuery query)
{
    co_return MarkNoteDB::list(query.where, query.whereArgs, query.options, query.txn);
}

namespace {

QList<MarkNotePtr> shared(const QList<MarkNote> &rows)
{
    QList<MarkNotePtr> out;
    out.reserve(rows.size());
    // Each read makes new objects, so a pointer taken from list() before a reload no longer
    // changes through this store's update().
    for (const MarkNote &row : rows)
        out.append(std::make_shared<MarkNote>(row));
    return out;
}

} // namespace

Task<> MarkNoteStore::loadMore(bool init)
{
    if (!init && (m_loading || m_noMore))
        co_return;
    if (init) {
        ++m_generation;
        // Emptied before query() takes the size, so the first page starts at offset 0; with 20
        // marks loaded, the next page starts at 20.
        m_list.clear();
        m_noMore = false;
    }
    const quint64 generation = m_generation;
    m_loading = true;
    // The store may be destroyed while the read is suspended. The pointer is then null and no
    // member may be touched, so it is tested before m_generation.
    QPointer<MarkNoteStore> self(this);
    QList<MarkNote> rows;
    try {
        rows = co_await readRows(query(kPageSize, int(m_list.size()), nullptr));
    } catch (...) {
        // A failed read leaves the store ready to load again.
        if (self && generation == m_generation)
            m_loading = false;
        throw;
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    // A short page marks the end: 7 rows stop further loads, while exactly 20 leave m_noMore false
    // until another read returns fewer.
    if (rows.size() < kPageSize)
        m_noMore = true;
    m_list.append(shared(rows));
    notifyListeners();
}

Task<> MarkNoteStore::reset(QString styleName)
{
    // Set before loadMore(), because query() reads the filter when it builds the request.
    m_styleName = std::move(styleName);
    m_loading = false;
    co_await loadMore(true);
}

Task<> MarkNoteStore::reload(Database *txn)
{
    const quint64 generation = ++m_generation;
    m_loading = false;
    QPointer<MarkNoteStore> self(this);
    // With 45 marks loaded this reads 45, with 5 it reads 20. The old list stays in place until
    // the rows arrive, and also when the read throws.
    const int limit = std::max(int(m_list.size()), kPageSize);
    const QList<MarkNote> rows = co_await readRows(query(limit, 0, txn));
    if (!self || generation != m_generation)
        co_return;
    m_list = shared(rows);
    m_noMore = false;
    notifyListeners();
}

void MarkNoteStore::clear()
{
    ++m_generation;
    m_loading = false;
    // Makes a plain loadMore() return at once; loadMore(true) lifts this again.
    m_noMore = true;
    m_list.clear();
    notifyListeners();
}

QList<qint64> MarkNoteStore::getAllID()
{
    if (m_styleName.isEmpty())
        return MarkNoteDB::getIDList(QStringLiteral("deletedAt is NULL"));
    return MarkNoteDB::getIDList(QStringLiteral("style = ? AND deletedAt is NULL"), {m_styleName});
}

MarkNoteStoreContent::MarkNoteStoreContent(MarkNoteStore *store) : m_store(store)
{
    connect(store, &ChangeNotifier::changed, this, &ChangeNotifier::changed);
}

std::shared_ptr<MarkNoteListContent> allMarkNotesContent()
{
    return std::make_shared<MarkNoteStoreContent>(MarkNoteStore::instance());
}
