/*
 * Lists the articles that carry highlight notes. prepareQuery turns the uuids reported by
 * MarkNoteDB into row ids and points the store's WHERE clause at them; after that,
 * updateObjectByID adds or drops single ids as articles change. m_articleIDList keeps the ids in
 * order and m_idSet holds the same ids for quick lookup, so the two must change together.
 */
#include "store/with_mark_note_store.h"

#include "db/in_clause.h"
#include "db/mark_note_db.h"
#include "store/read_history_stores.h"

#include <QJsonArray>
#include <QJsonDocument>

const QString WithMarkNoteStore::kHighlightEndTag = QStringLiteral("</plmark>");

namespace {

ArticleStore::Config initialConfig()
{
    const ActivedSortOption<Article> order = SortTables::withMarkNoteArticleList().currentSortOption();
    // Matches no row until the first load gathers the ids.
    return {order.indicator, order.descending, QStringLiteral("WithMarkNote"), ArticleStore::kPageSize,
            QStringLiteral("id < 0"), {}};
}

QList<qint64> liveArticleIDsOf(const QStringList &uuids)
{
    QList<qint64> ids;
    const QString live = ReadHistoryList::whereFor(std::nullopt);
    // The uuids are bound batch by batch, so the ids come back grouped by batch and not in the
    // store's sort order.
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(uuids)))
        ids += ArticleDB::getIDList(QStringLiteral("uuid IN (") + batch.clause + QStringLiteral(") AND ") + live, batch.values);
    return ids;
}

// One placeholder per id while the list is short; a longer list goes in as one bound JSON
// array, as SQLite limits the number of bound values.
std::pair<QString, QVariantList> idCondition(const QList<qint64> &ids)
{
    if (ids.size() <= kMaxInClauseItems)
        return {QStringLiteral("id IN (") + buildInClause(int(ids.size())) + u')', toVariantList(ids)};
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    // json_each yields one row per array element, so [3,8] matches ids 3 and 8 through a single
    // placeholder.
    return {QStringLiteral("id IN (SELECT value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))}};
}

} // namespace

WithMarkNoteStore::WithMarkNoteStore() : ArticleStore(initialConfig())
{
}

void WithMarkNoteStore::prepareQuery(Database *txn)
{
    const QStringList uuids = MarkNoteDB::getArticleUUIDList(txn);
    QList<qint64> ids = uuids.isEmpty() ? QList<qint64>() : liveArticleIDsOf(uuids);
    m_articleIDList = ids;
    m_idSet = QSet<qint64>(ids.cbegin(), ids.cend());
    if (ids.isEmpty()) {
        // An empty id list still needs a valid clause that matches nothing, and the arguments of
        // an earlier query must go with it.
        setWhere(QStringLiteral("id < 0"), {});
        return;
    }
    auto [where, args] = idCondition(ids);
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
    // The base update runs first, so that the check below sees the changed article.
    ArticlePtr loaded = ArticleStore::updateObjectByID(id, updater, notify);
    std::optional<Article> current;
    // The end tag can only be looked for in the content; a loaded article without it is read again
    // from the database.
    if (loaded && loaded->hasContent())
        current = *loaded;
    else
        current = ArticleDB::getOneBy({.id = id});
    if (current) {
        // An article leaves the ids when it is recycled or its last highlight is gone. If no row
        // was found, the ids stay as they are. The WHERE clause is not touched here; it follows at
        // the next prepareQuery.
        if (current->recycleState != 1 && current->parsedContent && current->parsedContent->contains(kHighlightEndTag))
            addID(id);
        else
            removeID(id);
    }
    return loaded;
}
