/*
 * Holds the loaded rows of one query and keeps them in step with edits. Loads start in loadMore or
 * reload, which build the query and pass it through loadRows to readRows; the generation number
 * decides whether the rows that come back are still wanted. Edits go through insertHere,
 * updateHere and removeHere, which work on the loaded rows, and updateList combines them when a
 * change may alter membership. Code that resumes after a wait checks that the store still exists
 * before it touches a member.
 */
#include "store/lists/article_store.h"

#include "util/detached_task.h"
#include "util/logger.h"

#include <QPointer>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ArticleStore::ArticleStore(Config config)
    : ResortableList<Article>(std::move(config.sortIndicator), config.descending), m_listKey(std::move(config.listKey)),
      m_pageSize(config.pageSize), m_where(std::move(config.where)), m_whereArgs(std::move(config.whereArgs))
{
}

QString ArticleStore::logPrefix() const
{
    return QStringLiteral("ArticleStore[") + debugName() + QStringLiteral("].");
}

void ArticleStore::notifyListeners()
{
    Q_EMIT changed();
}

// The condition and its arguments are replaced together since they must fit each other. Rows
// already loaded stay until the next load reads with the new pair.
void ArticleStore::setWhere(QString where, QVariantList whereArgs)
{
    m_where = std::move(where);
    m_whereArgs = std::move(whereArgs);
}

Task<QList<Article>> ArticleStore::readRows(RowsQuery query)
{
    co_return ArticleDB::listRows(query.where, query.whereArgs, query.options, query.txn);
}

// The sort column, then the id the same way: a total order, so that pages never share or
// skip rows of equal times, and the one the sort column's index gives.
QString ArticleStore::orderText() const
{
    return sortIndicator().orderBy(descending()) + (descending() ? QStringLiteral(", id DESC") : QStringLiteral(", id ASC"));
}

// Called before loadMore and reload copy the condition into their query, so an override that calls
// setWhere affects that same load.
void ArticleStore::prepareQuery(Database *)
{
}

// Reads and, unless a later load superseded this one, takes the rows: replacing the list
// or appending to it. False when the rows were dropped.
Task<bool> ArticleStore::loadRows(RowsQuery query, quint64 generation, bool replace)
{
    // The store may be destroyed while the query runs; this pointer then turns null.
    QPointer<ArticleStore> self(this);
    QList<Article> rows;
    try {
        rows = co_await readRows(std::move(query));
    } catch (...) {
        // A superseded load leaves the flag alone, because by then it belongs to the newer load or
        // has been cleared by reset.
        if (self && generation == self->m_loadGeneration)
            self->m_isLoading = false;
        throw;
    }
    // The null check comes first, as reading the generation already needs a living store.
    if (!self || generation != m_loadGeneration)
        co_return false;
    m_isLoading = false;
    // The old rows go only now, with the new ones in hand, so the list does not stand empty during
    // the query.
    if (replace)
        m_list.clear();
    m_list.reserve(m_list.size() + rows.size());
    for (Article &row : rows)
        m_list.append(std::make_shared<Article>(std::move(row)));
    co_return true;
}

Task<> ArticleStore::loadMore(bool init)
{
    if (!init && (m_isLoading || m_noMore))
        co_return;
    if (init) {
        prepareQuery(nullptr);
        // Only a first page starts a new generation. A following page runs under the current one,
        // so a later first page, reload or reset makes it stale.
        ++m_loadGeneration;
    }
    m_isLoading = true;
    RowsQuery query{m_where, m_whereArgs, {}};
    query.options.orderBy = orderText();
    if (m_pageSize) {
        query.options.limit = *m_pageSize;
        // The loaded rows are the offset: with 40 loaded, the next page starts at row 40.
        query.options.offset = init ? 0 : length();
    }
    QPointer<ArticleStore> self(this);
    const int before = init ? 0 : length();
    const bool loaded = co_await loadRows(std::move(query), m_loadGeneration, init);
    if (!loaded || !self)
        co_return;
    // With pages of 20, growing from 40 to 52 rows is a short page and ends the list. Growing from
    // 40 to 60 leaves it open, and the empty page after that ends it.
    m_noMore = !m_pageSize || length() - before < *m_pageSize;
    notifyListeners();
}

Task<> ArticleStore::reload(Database *txn)
{
    prepareQuery(txn);
    const quint64 generation = ++m_loadGeneration;
    m_isLoading = true;
    RowsQuery query{m_where, m_whereArgs, {}};
    query.options.orderBy = orderText();
    query.txn = txn;
    // With pages of 20, 45 loaded rows are read again as 45, and 5 loaded rows as up to 20.
    if (m_pageSize)
        query.options.limit = qMax(length(), *m_pageSize);
    QPointer<ArticleStore> self(this);
    const bool loaded = co_await loadRows(std::move(query), generation, true);
    if (!loaded || !self)
        co_return;
    // A paged store learns that it is complete only from a later short page.
    m_noMore = !m_pageSize;
    notifyListeners();
}

void ArticleStore::reset()
{
    // The running load is now stale and will not clear the loading flag itself, so it is cleared
    // here; otherwise loadMore would keep returning early.
    ++m_loadGeneration;
    m_isLoading = false;
    m_list.clear();
    m_noMore = false;
    notifyListeners();
}

Task<> ArticleStore::resort(ArticleSortIndicator indicator, bool descending)
{
    // The order has to change first, because reload builds its ORDER BY from the current sort
    // option.
    ResortableList<Article>::resort(std::move(indicator), descending);
    co_await reload();
}

ArticlePtr ArticleStore::insertHere(ArticlePtr article, bool notify)
{
    Logger::df([&]() -> QString { return logPrefix() + QStringLiteral("mayInsert(") + QString::number(article->id.value_or(-1))
                            + QStringLiteral(", notify: ") + boolText(notify) + u')'; });
    bool placed = false;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const int c = sortIndicator().compare(*m_list.at(i), *article);
        // Stops at the first row that belongs strictly after the new one. Descending over 30, 20,
        // 10, a new 20 passes 30 and the equal 20, and goes in before 10.
        if (descending() ? c < 0 : c > 0) {
            m_list.insert(i, article);
            placed = true;
            break;
        }
    }
    // Past the loaded end it belongs to a page not loaded yet, which brings it.
    if (!placed && m_noMore) {
        m_list.append(article);
        placed = true;
    }
    if (notify)
        notifyListeners();
    // Null tells the caller that the article was not placed; listeners were notified all the same
    // if asked.
    return placed ? article : nullptr;
}

void ArticleStore::mayInsert(ArticlePtr article, bool notify)
{
    insertHere(std::move(article), notify);
}

ArticlePtr ArticleStore::updateHere(qint64 id, const ArticleUpdater &updater, bool notify)
{
    Logger::df([&]() -> QString { return logPrefix() + QStringLiteral("updateObjectByID(") + QString::number(id) + QStringLiteral(", notify: ") + boolText(notify) + u')'; });
    for (const ArticlePtr &article : std::as_const(m_list)) {
        if (article->id == id) {
            // Changes the shared object itself, so holders of the pointer see the new values. The
            // row keeps its place even when a sorted field changed.
            updater(*article);
            if (notify)
                notifyListeners();
            return article;
        }
    }
    return nullptr;
}

ArticlePtr ArticleStore::updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify)
{
    return updateHere(id, updater, notify);
}

ArticlePtr ArticleStore::removeHere(qint64 id, bool notify)
{
    Logger::df([&]() -> QString { return logPrefix() + QStringLiteral("removeItemByIDFromList(") + QString::number(id) + QStringLiteral(", notify: ") + boolText(notify) + u')'; });
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i)->id != id)
            continue;
        ArticlePtr removed = m_list.takeAt(i);
        if (notify)
            notifyListeners();
        // With pages of 20, removing one of 20 rows leaves 19 and requests a page from offset 19.
        // loadMore does nothing if a load is running or the list is complete. It is detached
        // because this method cannot wait.
        if (m_pageSize && length() < *m_pageSize)
            detachTask(loadMore(), logPrefix() + QStringLiteral("loadMore"));
        return removed;
    }
    return nullptr;
}

ArticlePtr ArticleStore::removeItemByIDFromList(qint64 id, bool notify)
{
    return removeHere(id, notify);
}

Task<ArticlePtr> ArticleStore::updateList(qint64 id, Database *txn, ArticleUpdater updater)
{
    Logger::df([&]() -> QString {
        return logPrefix() + QStringLiteral("updateList(") + QString::number(id) + QStringLiteral(", withTxn: ") + boolText(txn != nullptr) + u')';
    });
    // Asks for no notification here or in the steps below, since the call at the end covers them.
    // Membership is tested after the updater has run, as the change itself may decide it.
    ArticlePtr result = updateObjectByID(id, updater, false);
    if (!result) {
        // The row already holds the change. Read as a page would bring it, without its content.
        if (std::optional<Article> read = ArticleDB::getListRowBy({.id = id}, txn)) {
            result = std::make_shared<Article>(std::move(*read));
            // An article that does not belong is still returned to the caller, just not inserted.
            if (own(*result))
                mayInsert(result, false);
        }
    } else if (!own(*result)) {
        removeItemByIDFromList(id, false);
    }
    notifyListeners();
    co_return result;
}

// Answers for loaded rows only: an article on a page not yet read gives false.
bool ArticleStore::containsArticle(qint64 id) const
{
    return std::any_of(m_list.cbegin(), m_list.cend(), [id](const ArticlePtr &a) { return a->id == id; });
}

QList<qint64> ArticleStore::getAllID()
{
    return ArticleDB::getIDList(m_where, m_whereArgs);
}

std::optional<Article> ArticleStore::getOneBy(qint64 id)
{
    return ArticleDB::getOneBy({.id = id});
}

std::optional<Article> ArticleStore::getOneByUUID(const QString &uuid)
{
    return ArticleDB::getOneBy({.uuid = uuid});
}

Article ArticleStore::fromLink(const QString &link)
{
    // The same trimmed text is looked up and stored, so a link pasted with spaces around it finds
    // the article saved without them.
    const QString trimmed = link.trimmed();
    if (std::optional<Article> saved = ArticleDB::getOneBy({.link = trimmed}))
        return *saved;
    Article fresh;
    fresh.link = trimmed;
    return fresh;
}

void ArticleStore::search(Database &db, const ArticleDB::CandidateQuery &query, const QList<qint64> &ids,
                          const ArticleDB::SearchCandidateVisitor &visit)
{
    ArticleDB::forEachSearchCandidate(db, query, ids, visit);
}
