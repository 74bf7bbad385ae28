#include "store/lists/with_mark_note_store.h"

#include "sql/in_clause.h"
#include "db/mark_note_db.h"
#include "store/lists/read_history_stores.h"
#include "sql/in_clause.h"
#include "store/lists/read_history_stores.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

ArticleStore::Config initialConfig()
{
    const ActivedSortOption<Article> order = SortTables::withMarkNoteArticleList().currentSortOption();
    // Matches no row until the first load gathers the ids.
    return {order.indicator, order.descending, QStringLiteral("WithMarkNote"), ArticleStore::kPageSize,
            QStringLiteral("id < 0"), {}};
}

// column IN the values: one placeholder per value while the list is short; a longer list goes
// in as one bound JSON array, as SQLite limits the number of bound values, and so the table
// is read once, not once per batch.
template<typename T>
std::pair<QString, QVariantList> inCondition(const QString &column, const QList<T> &values)
{
    if (values.size() <= kMaxInClauseItems)
        return {column + QStringLiteral(" IN (") + buildInClause(int(values.size())) + u')', toVariantList(values)};
    QJsonArray array;
    for (const T &value : values)
        array.append(value);
    return {column + QStringLiteral(" IN (SELECT value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))}};
}

// The articles, neither deleted nor recycled, of the uuids of the live mark notes: one query,
// so thousands of uuids never leave SQLite.
QList<qint64> annotatedArticleIDs()
{
    return ArticleDB::getIDList(QStringLiteral("uuid IN (SELECT articleUUID FROM mark_note WHERE deletedAt IS NULL) AND ")
                                + ReadHistoryList::whereFor(std::nullopt));
}

// Up to this many articles a page looks each one up by id and sorts them; more, and it walks
// the sort column's index, testing ids, until a page is found (the "+" keeps SQLite from
// looking them all up). Either costs about what a page shows: a few hundred lookups, or the
// index entries between one annotated article and the next.
constexpr int kLookedUpArticlesMost = 200;

} // namespace

WithMarkNoteStore::WithMarkNoteStore() : ArticleStore(initialConfig())
{
}

void WithMarkNoteStore::prepareQuery(Database *)
{
    const QList<qint64> ids = annotatedArticleIDs();
    m_articleIDList = ids;
    m_idSet = QSet<qint64>(ids.cbegin(), ids.cend());
    if (ids.isEmpty()) {
        setWhere(QStringLiteral("id < 0"), {});
        return;
    }
    const QString column = ids.size() > kLookedUpArticlesMost ? QStringLiteral("+id") : QStringLiteral("id");
    auto [where, args] = inCondition(column, ids);
    setWhere(std::move(where), std::move(args));
}

void WithMarkNoteStore::addID(qint64 id)
{
    if (m_idSet.contains(id))
        return;
    m_idSet.insert(id);
    m_articleIDList.append(id);
}

void WithMarkNoteStore::removeID(qint64 id)
{
    if (m_idSet.remove(id))
        m_articleIDList.removeOne(id);
}

ArticlePtr WithMarkNoteStore::updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify)
{
    ArticlePtr loaded = ArticleStore::updateObjectByID(id, updater, notify);
    std::optional<Article> current;
    if (loaded && loaded->hasContent())
        current = *loaded;
    else
        current = ArticleDB::getListRowBy({.id = id});
    if (current) {
        if (current->recycleState != 1 && current->hasHighlight())
            addID(id);
        else
            removeID(id);
    }
    return loaded;
}
