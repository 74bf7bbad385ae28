/*
 * Reads and writes the article table for lists, search, export and editing. Queries are put
 * together by selectFrom() and differ mainly in their column lists, which hold shortened texts or
 * flags where full content is not needed, so an article read here is often partial and unfit for
 * writing back whole. Most writes pass through SyncState::withModifiedState(), which marks the row
 * for syncing, and deletion stamps deletedAt instead of removing the row. Search runs in steps:
 * candidate ids, then visiting their texts in id order, then loading models for the ids kept.
 * Methods with a Database parameter can work inside a caller's transaction.
 */
#include "db/article_db.h"

#include "sql/in_clause.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "sql/statement.h"
#include "db/sync_state.h"
#include "model/record_decode.h"
#include "model/record_tables.h"
#include "util/clock.h"
#include "util/pinyin.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString kTable = QStringLiteral("article");
// Soft-deleted rows stay in the table, so a query that leaves this condition out sees them as
// well.
const QString kNotDeleted = QStringLiteral("deletedAt IS NULL");

// Columns and condition are spliced into the SQL as they are, which allows expressions with an
// alias; values belong in placeholders. An empty condition reads the whole table, soft-deleted
// rows included.
QString selectFrom(const QStringList &columns, const QString &where)
{
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM article");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

// "%uuid%" with the LIKE wildcards of the text itself escaped: a uuid is matched as it is.
QString likeContaining(const QString &text)
{
    return u'%' + Statement::escapeLike(text) + u'%';
}

// The ESCAPE clause belongs to likeContaining(): without it SQLite would take the backslashes put
// in by the escaping as ordinary characters.
QString likeTest(const QString &column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

// The parts are joined by AND alone, so a caller can append a further AND without brackets.
QString inIdsNotDeleted(const QString &clause)
{
    return QStringLiteral("id IN (") + clause + QStringLiteral(") AND ") + kNotDeleted;
}

// Unlike the full row decode, candidates keep their texts exactly as stored.
std::optional<QString> nullableText(const Row &row, const QString &column)
{
    if (row.isNull(column))
        return std::nullopt;
    return RowDecode::requiredText(row, column);
}

QList<qint64> idsOf(const QList<Row> &rows)
{
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const Row &row : rows)
        ids.append(RowDecode::requiredInt(row, QStringLiteral("id")));
    return ids;
}

// A partial article: the defaults of a new one but for the given columns.
Article articleOfColumns(const Row &row, const QStringList &columns)
{
    // Fields outside the given columns hold defaults that say nothing about the stored row.
    Article a;
    columnsOf<Article>().readRow(a, row, columns);
    return a;
}

QList<Row> selectArticles(const QStringList &columns, const QString &where, const QVariantList &whereArgs,
                          const ArticleDB::ListOptions &options, Database *txn)
{
    QString sql = selectFrom(columns, where);
    QVariantList args = whereArgs;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    if (options.limit || options.offset) {
        // SQLite takes OFFSET only after a LIMIT; -1 is no limit.
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // The placeholders stand after those of the condition, so these values must come last. An
        // offset of 20 without a limit binds -1 and 20.
        args << options.limit.value_or(-1) << options.offset.value_or(0);
    }
    return SessionDb::dbOr(txn).select(sql, args);
}

// The where of a single-key look-up; the first key given wins.
std::pair<QString, QVariant> keyCondition(const ArticleDB::ArticleKey &key)
{
    // With both id and uuid given, the uuid is not looked at, even if it belongs to another row.
    if (key.id)
        return {QStringLiteral("id = ? AND deletedAt IS NULL"), *key.id};
    if (key.uuid)
        return {QStringLiteral("uuid = ? AND deletedAt IS NULL"), *key.uuid};
    // The last resort, also for a key with nothing set: a NULL bound here matches no row, as =
    // NULL is not true in SQL.
    return {QStringLiteral("link = ? AND deletedAt IS NULL"), nullableValue(key.link)};
}

// Statements over an id list, batched to stay within SQLite's limit on bound values, in one
// transaction so that a long list is written whole or not at all.
qint64 updateByIDs(Database &db, const QList<qint64> &ids, const RowMap &values)
{
    const QList<InClauseBatch> batches = inClauseBatches(toVariantList(ids));
    return db.transaction([&](Database &tx) {
        qint64 changed = 0;
        for (const InClauseBatch &batch : batches)
            changed += SqlWrite::update(tx, kTable, values, inIdsNotDeleted(batch.clause), batch.values);
        // The sum over the batches; ids whose rows are already soft-deleted are left alone and do
        // not count.
        return changed;
    });
}

// Taking b out of "a b c" leaves two spaces between a and c, which shrink to one: "a c". Trimming
// covers a uuid at either end, so removing the last one leaves an empty text, the form that
// addListGroup() tests for.
QString withoutUUID(QString listText, const QString &uuid)
{
    static const QRegularExpression kRunOfSpaces(QStringLiteral("\\s{2,}"));
    listText.remove(uuid);
    listText.replace(kRunOfSpaces, QStringLiteral(" "));
    return listText.trimmed();
}

// Finds the rows whose list contains the uuid, cuts it out in memory and writes the text back by
// id. One transaction spans reading and writing, so the texts cannot change in between and a
// failure leaves no half-cleaned table. The column name is spliced in, so it must be a fixed name
// and not input.
qint64 removeFromListColumn(const QString &column, const QString &uuid)
{
    Database &db = SessionDb::handle();
    return db.transaction([&](Database &tx) {
        const QList<Row> rows =
            tx.select(QStringLiteral("SELECT id, ") + column + QStringLiteral(" FROM article WHERE ") + likeTest(column),
                      {likeContaining(uuid)});
        qint64 total = 0;
        for (const Row &row : rows) {
            const QString text = withoutUUID(row.toText(column), uuid);
            total += tx.execute(QStringLiteral("UPDATE article SET ") + column + QStringLiteral(" = ? WHERE id = ?"),
                                {text, row.value(QStringLiteral("id"))});
        }
        return total;
    });
}

// Adds one bracketed test for a list column and tells whether it did. Two uuids with any match
// give "(tags LIKE ? ... OR tags LIKE ? ...)" and two arguments. Arguments are appended in the
// order of their placeholders, so groups must be added in the order in which their conditions are
// joined.
bool addListGroup(ArticleDB::SearchCondition &condition, const QString &column, const QStringList &uuids,
                  bool includeEmpty, ArrayMatch match)
{
    if (!includeEmpty && uuids.isEmpty())
        return false;
    QStringList items;
    if (includeEmpty)
        items.append(column + QStringLiteral(" = ''"));
    for (const QString &uuid : uuids) {
        items.append(likeTest(column));
        condition.arguments.append(likeContaining(uuid));
    }
    const QString joiner = match == ArrayMatch::All ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    // The brackets keep an OR inside the group from reaching over the conditions joined to it by
    // AND.
    condition.conditions.append(u'(' + items.join(joiner) + u')');
    return true;
}

} // namespace

// Summary and plain text are cut to their beginning, as a list shows no more, while parsedContent
// is whole. The aliases keep the plain column names, by which the row decode finds the values;
// without them the shortened texts would not be found.
const QStringList &ArticleDB::_columnForListView()
{
    static const QStringList columns{
        QStringLiteral("id"), QStringLiteral("uuid"), QStringLiteral("kind"), QStringLiteral("kindUpdatedAt"),
        QStringLiteral("title"), QStringLiteral("titlePinyin"), QStringLiteral("useCustomTitle"),
        QStringLiteral("customTitle"), QStringLiteral("lastCustomTitleAt"), QStringLiteral("link"),
        QStringLiteral("substr(summary, 0, 100) AS summary"), QStringLiteral("summaryUpdatedAt"),
        QStringLiteral("parsedContent"), QStringLiteral("substr(contextText, 0, 100) AS contextText"),
        QStringLiteral("read"), QStringLiteral("favouriteAt"), QStringLiteral("favouriteType"),
        QStringLiteral("categories"), QStringLiteral("categoryUpdatedAt"), QStringLiteral("tags"),
        QStringLiteral("fTagUpdatedAt"), QStringLiteral("lastReadAt"), QStringLiteral("lastFetchedAt"),
        QStringLiteral("editedAt"), QStringLiteral("recycleState"), QStringLiteral("recycleStateUpdatedAt"),
        QStringLiteral("createdAt"), QStringLiteral("syncState"), QStringLiteral("syncStateChangedAt"),
        QStringLiteral("deletedAt"),
    };
    return columns;
}

const QStringList &ArticleDB::_columnForListRow()
{
    static const QStringList columns = [] {
        // The white space QString::trimmed takes off, which the full decode trims the content by.
        const QString spaces = QStringLiteral("char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, "
                                              "8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)");
        QStringList out = _columnForListView();
        // Derived from the list-view columns, so a column added there appears here too. Just the
        // content is swapped for flags worked out by SQLite, which spares loading the HTML for
        // every row.
        out.removeOne(QStringLiteral("parsedContent"));
        // Content of blanks and line breaks alone gives 1, 0, 0: present, but blank and without
        // highlight. For NULL content ifnull() turns the last two flags into 0 instead of NULL.
        // The tag is spliced between single quotes, so it must not contain one.
        out << QStringLiteral("parsedContent IS NOT NULL AS contentPresent")
            << QStringLiteral("ifnull(trim(parsedContent, ") + spaces + QStringLiteral(") != '', 0) AS contentNonBlank")
            << QStringLiteral("ifnull(instr(parsedContent, '") + Article::kHighlightEndTag + QStringLiteral("') > 0, 0) AS contentHighlighted");
        return out;
    }();
    return columns;
}

// Holds what articleOfColumns() fills for an export, with summary and content at full length. A
// field that the export starts to use has to be added here, or it would silently show its default.
const QStringList &ArticleDB::_columnForExport()
{
    static const QStringList columns{
        QStringLiteral("id"),      QStringLiteral("uuid"),          QStringLiteral("title"),
        QStringLiteral("useCustomTitle"), QStringLiteral("customTitle"), QStringLiteral("link"),
        QStringLiteral("summary"), QStringLiteral("parsedContent"), QStringLiteral("createdAt"),
    };
    return columns;
}

// The order matters: articleSearchModelFromJson() reads by the positions in SearchColumn, so a
// column added or moved here must be changed there too. The content is just a short beginning,
// whereas the plain text and summary are whole.
const QStringList &ArticleDB::_columnForSearch()
{
    static const QStringList columns{
        QStringLiteral("id"), QStringLiteral("uuid"), QStringLiteral("kind"), QStringLiteral("kindUpdatedAt"),
        QStringLiteral("title"), QStringLiteral("useCustomTitle"), QStringLiteral("customTitle"),
        QStringLiteral("titlePinyin"), QStringLiteral("link"),
        QStringLiteral("substr(parsedContent, 0, 10) AS parsedContent"), QStringLiteral("contextText"),
        QStringLiteral("summary"), QStringLiteral("read"), QStringLiteral("lastReadAt"),
        QStringLiteral("favouriteType"), QStringLiteral("categories"), QStringLiteral("tags"),
        QStringLiteral("createdAt"), QStringLiteral("recycleState"),
    };
    return columns;
}

// Adds no condition of its own: a caller that wants no soft-deleted articles must say so in the
// where.
QList<Article> ArticleDB::list(const QString &where, const QVariantList &whereArgs, const ListOptions &options, Database *txn)
{
    QList<Article> out;
    for (const Row &row : selectArticles(_columnForListView(), where, whereArgs, options, txn))
        out.append(Article::articleModelFromJson(row));
    return out;
}

QList<Article> ArticleDB::listRows(const QString &where, const QVariantList &whereArgs, const ListOptions &options, Database *txn)
{
    QList<Article> out;
    for (const Row &row : selectArticles(_columnForListRow(), where, whereArgs, options, txn)) {
        Article a = Article::articleModelFromJson(row);
        // Stands in for the content, which these rows do not carry: code working with them has to
        // ask contentFacts, since parsedContent was not selected.
        a.contentFacts = ContentFacts{RowDecode::isOne(row, QStringLiteral("contentPresent")),
                                      RowDecode::isOne(row, QStringLiteral("contentNonBlank")),
                                      RowDecode::isOne(row, QStringLiteral("contentHighlighted"))};
        out.append(std::move(a));
    }
    return out;
}

std::optional<Article> ArticleDB::getOneBy(const ArticleKey &key, Database *txn)
{
    const auto [where, value] = keyCondition(key);
    // No order is given, so if several articles share a link, which one comes back is up to
    // SQLite.
    const QList<Article> found = list(where, {value}, {.limit = 1}, txn);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Same look-up as getOneBy(), but the article comes as a list row, with contentFacts in place of
// the HTML.
std::optional<Article> ArticleDB::getListRowBy(const ArticleKey &key, Database *txn)
{
    const auto [where, value] = keyCondition(key);
    const QList<Article> found = listRows(where, {value}, {.limit = 1}, txn);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<qint64> ArticleDB::getIDList(const QString &where, const QVariantList &whereArgs)
{
    return idsOf(SessionDb::handle().select(selectFrom({QStringLiteral("id")}, where), whereArgs));
}

QList<qint64> ArticleDB::getAllRecycledID(std::optional<qint64> recycledBefore, Database *txn)
{
    QString where = QStringLiteral("deletedAt IS NULL AND recycleState = 1");
    QVariantList args;
    // Strictly before: with a limit of 1000 an article recycled at 999 is included and one at 1000
    // is not. A row without a time does not match either, as a comparison with NULL is not true.
    if (recycledBefore) {
        where += QStringLiteral(" AND recycleStateUpdatedAt < ?");
        args.append(*recycledBefore);
    }
    return idsOf(SessionDb::dbOr(txn).select(selectFrom({QStringLiteral("id")}, where), args));
}

// Loads just what is needed to judge or restore the favourite state; other fields keep their
// defaults. Ids that are soft-deleted or in another recycle state are missing from the result, and
// the order of the ids is not kept.
QList<Article> ArticleDB::getFavouriteStateListByIDs(const QList<qint64> &ids, int recycleState, Database *txn)
{
    static const QStringList columns{
        QStringLiteral("id"), QStringLiteral("uuid"), QStringLiteral("kind"), QStringLiteral("favouriteType"),
        QStringLiteral("categories"), QStringLiteral("categoryUpdatedAt"), QStringLiteral("tags"),
        QStringLiteral("fTagUpdatedAt"), QStringLiteral("favouriteAt"), QStringLiteral("recycleState"),
        QStringLiteral("recycleStateUpdatedAt"), QStringLiteral("createdAt"),
    };
    Database &db = SessionDb::dbOr(txn);
    QList<Article> out;
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids))) {
        const QString where = inIdsNotDeleted(batch.clause) + QStringLiteral(" AND recycleState = ?");
        // The state goes after the ids, because its placeholder stands behind the IN list.
        for (const Row &row : db.select(selectFrom(columns, where), batch.values + QVariantList{recycleState}))
            out.append(articleOfColumns(row, columns));
    }
    return out;
}

// An empty optional means either that there is no such row or that its text is NULL. Soft-deleted
// articles are found too, since the condition tests the id alone.
std::optional<QString> ArticleDB::plainTextOf(qint64 id, Database *db)
{
    const std::optional<Row> row = SessionDb::dbOr(db).selectOne(selectFrom({QStringLiteral("contextText")}, QStringLiteral("id = ?")), {id});
    return row ? nullableText(*row, QStringLiteral("contextText")) : std::nullopt;
}

std::optional<Article> ArticleDB::getCategoriesTags(qint64 id)
{
    static const QStringList columns{QStringLiteral("categories"), QStringLiteral("tags")};
    const std::optional<Row> row = SessionDb::handle().selectOne(selectFrom(columns, QStringLiteral("id = ?")), {id});
    if (!row)
        return std::nullopt;
    Article a = articleOfColumns(*row, columns);
    // Set by hand, because the id is not among the columns read.
    a.id = id;
    return a;
}

// Collects the distinct tags in the order of their first appearance: rows with the tags a, b and
// then b, c give a, b, c. The set makes the test quick, while the list keeps the order, which a
// set alone would lose.
QStringList ArticleDB::getTagUUIDListInUsing(const QString &where, const QVariantList &whereArgs)
{
    QStringList ordered;
    QSet<QString> seen;
    for (const Row &row : SessionDb::handle().select(selectFrom({QStringLiteral("tags")}, where), whereArgs)) {
        for (const QString &uuid : arrayStringFromString(nullableText(row, QStringLiteral("tags")))) {
            if (!seen.contains(uuid)) {
                seen.insert(uuid);
                ordered.append(uuid);
            }
        }
    }
    return ordered;
}

// A NULL summary ends as an empty string, so a caller cannot tell it from an empty one.
QString ArticleDB::getSummaryByID(qint64 id)
{
    return SessionDb::handle()
        .scalar(selectFrom({QStringLiteral("summary")}, QStringLiteral("id = ?")) + QStringLiteral(" LIMIT 1"), {id})
        .toString();
}

QString ArticleDB::getParsedContentByUUID(const QString &uuid)
{
    return SessionDb::handle()
        .scalar(selectFrom({QStringLiteral("parsedContent")}, QStringLiteral("uuid = ?")) + QStringLiteral(" LIMIT 1"),
                {uuid})
        .toString();
}

QList<Article> ArticleDB::getListForExport(const QString &where, const QVariantList &whereArgs)
{
    QList<Article> out;
    for (const Row &row : SessionDb::handle().select(selectFrom(_columnForExport(), where), whereArgs))
        out.append(articleOfColumns(row, _columnForExport()));
    return out;
}

// Changes the caller's article as well: it gets the pinyin of its effective title, the sync state
// of a new row and the current time. These must be set before toMap(), which takes the values that
// are written.
qint64 ArticleDB::create(Article &article)
{
    Database &db = SessionDb::handle();
    article.titlePinYin = tryGetPinYin(article.effectiveTitle());
    article.syncState = 2;
    article.syncStateChangedAt = Clock::nowMs();
    // toMap fails before anything is asked or written when createdAt is missing.
    const RowMap values = article.toMap();
    SyncState::markSyncNeeded();
    return SqlWrite::insert(db, kTable, values);
}

// Progress and kind are independent, and each carries its own time stamp, so a change of one does
// not make the other look newer. Without progress, lastReadAt stays as it was.
qint64 ArticleDB::updateRead(qint64 id, qint64 time, std::optional<ArticleKind> kind, std::optional<double> progress)
{
    Database &db = SessionDb::handle();
    RowMap values;
    if (progress) {
        values.insert(QStringLiteral("read"), *progress);
        values.insert(QStringLiteral("lastReadAt"), time);
    }
    if (kind) {
        values.insert(QStringLiteral("kind"), *kind == ArticleKind::Unread ? 1 : 0);
        values.insert(QStringLiteral("kindUpdatedAt"), time);
    }
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values), QStringLiteral("id = ? AND deletedAt IS NULL"),
                            {id});
}

qint64 ArticleDB::updateContent(const std::optional<QString> &contextText, bool edited, qint64 id,
                                const QString &parsedContent, qint64 time, const std::optional<QString> &title,
                                const std::optional<QString> &titlePinYin, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    RowMap values{{QStringLiteral("parsedContent"), parsedContent}};
    // Title and pinyin go together or not at all; one without the other would leave the pinyin
    // belonging to a different title.
    if (title && titlePinYin) {
        values.insert(QStringLiteral("title"), *title);
        values.insert(QStringLiteral("titlePinyin"), *titlePinYin);
    }
    if (contextText)
        values.insert(QStringLiteral("contextText"), *contextText);
    // An edit stamps editedAt and leaves the fetch time. A fetch replaces the text, edits
    // included, so it stamps lastFetchedAt and sets editedAt back to NULL.
    if (edited) {
        values.insert(QStringLiteral("editedAt"), time);
    } else {
        values.insert(QStringLiteral("lastFetchedAt"), time);
        values.insert(QStringLiteral("editedAt"), QVariant());
    }
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values), QStringLiteral("id = ? AND deletedAt IS NULL"),
                            {id});
}

// Without a title the flag is switched off, but the stored custom title stays in its column. The
// caller passes the pinyin of the title that will then be shown, as it is written in both cases.
qint64 ArticleDB::updateCustomTitle(const std::optional<QString> &customTitle, qint64 id, qint64 time,
                                    const QString &titlePinYin)
{
    Database &db = SessionDb::handle();
    RowMap values{
        {QStringLiteral("useCustomTitle"), customTitle ? 1 : 0},
        {QStringLiteral("lastCustomTitleAt"), time},
        {QStringLiteral("titlePinyin"), titlePinYin},
    };
    if (customTitle)
        values.insert(QStringLiteral("customTitle"), *customTitle);
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values, time),
                            QStringLiteral("id = ? AND deletedAt IS NULL"), {id});
}

qint64 ArticleDB::updateSummary(qint64 id, const QString &summary, qint64 time)
{
    Database &db = SessionDb::handle();
    const RowMap values{{QStringLiteral("summary"), summary}, {QStringLiteral("summaryUpdatedAt"), time}};
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values), QStringLiteral("id = ?"), {id});
}

// An absent list leaves its column and time untouched, while an empty list clears the column and
// stamps it. Callers must not pass an empty list to mean no change.
qint64 ArticleDB::updateCategoriesTags(const std::optional<QStringList> &categories, qint64 id, qint64 time,
                                       const std::optional<QStringList> &tags, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    RowMap values;
    if (categories) {
        values.insert(QStringLiteral("categories"), stringFromArray(*categories));
        values.insert(QStringLiteral("categoryUpdatedAt"), time);
    }
    if (tags) {
        values.insert(QStringLiteral("tags"), stringFromArray(*tags));
        values.insert(QStringLiteral("fTagUpdatedAt"), time);
    }
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values, time), QStringLiteral("id = ?"), {id});
}

// Writes the favourite state and returns a function that applies the same change to an article in
// memory. Categories and tags are written for the types 0 and 1; for another type, such as -1,
// they stay as stored. With updatedCategoryTagOnly the type and its time are left alone.
ArticleUpdater ArticleDB::updateFavourite(qint64 id, int favouriteType, qint64 time, const FavouriteLists &lists,
                                          Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    const bool writesType = !lists.updatedCategoryTagOnly;
    const bool writesLists = favouriteType == 0 || favouriteType == 1;
    // For the types 0 and 1 an absent list counts as empty and therefore clears the column, unlike
    // in updateCategoriesTags().
    const QStringList categories = lists.categories.value_or(QStringList());
    const QStringList tags = lists.tags.value_or(QStringList());
    RowMap values;
    if (writesType) {
        values.insert(QStringLiteral("favouriteType"), favouriteType);
        values.insert(QStringLiteral("favouriteAt"), time);
    }
    if (writesLists) {
        values.insert(QStringLiteral("categories"), stringFromArray(categories));
        values.insert(QStringLiteral("categoryUpdatedAt"), time);
        values.insert(QStringLiteral("tags"), stringFromArray(tags));
        values.insert(QStringLiteral("fTagUpdatedAt"), time);
    }
    const qint64 changed = SqlWrite::update(db, kTable, SyncState::withModifiedState(values, time),
                                            QStringLiteral("id = ? AND deletedAt IS NULL"), {id});
    // No row was hit, so the article in memory must not change either; the caller gets an empty
    // updater and has to test for it.
    if (changed == 0)
        return {};
    // Captures by value, so the updater can be run after this call has returned and its arguments
    // are gone.
    return [=](Article &a) {
        if (writesType) {
            a.favouriteType = favouriteType;
            a.favouriteAt = time;
        }
        if (writesLists) {
            a.categories = categories;
            a.categoryUpdatedAt = time;
            a.tags = tags;
            a.tagsUpdatedAt = time;
        }
    };
}

// Time and state change together, since getAllRecycledID() picks by both. Soft-deleted ids are
// skipped by updateByIDs().
qint64 ArticleDB::updateRecycleStateByIDs(const QList<qint64> &ids, int recycleState, qint64 time, Database *txn)
{
    const RowMap values{{QStringLiteral("recycleStateUpdatedAt"), time}, {QStringLiteral("recycleState"), recycleState}};
    return updateByIDs(SessionDb::dbOr(txn), ids, SyncState::withModifiedState(values, time));
}

qint64 ArticleDB::deleteByIDs(const QList<qint64> &ids, Database *txn)
{
    // One reading of the clock serves both deletedAt and the sync state, so the two agree, and all
    // rows of the call share the time.
    const qint64 now = Clock::nowMs();
    return updateByIDs(SessionDb::dbOr(txn), ids, SyncState::withModifiedState({{QStringLiteral("deletedAt"), now}}, now));
}

qint64 ArticleDB::deleteTag(const QString &tagUUID)
{
    return removeFromListColumn(QStringLiteral("tags"), tagUUID);
}

qint64 ArticleDB::deleteCategory(const QString &categoryUUID)
{
    return removeFromListColumn(QStringLiteral("categories"), categoryUUID);
}

// Builds the filter shared by the search methods. Without a recycle state it accepts articles
// inside and outside the bin. The arguments hold the patterns of the categories first and those of
// the tags second, matching the order of the conditions.
ArticleDB::SearchCondition ArticleDB::_searchCondition(const SearchFilter &filter, std::optional<int> recycleState)
{
    SearchCondition condition;
    condition.conditions.append(recycleState ? QStringLiteral("deletedAt IS NULL AND recycleState = %1").arg(*recycleState)
                                             : kNotDeleted);
    const bool byCategory = addListGroup(condition, QStringLiteral("categories"), filter.categories.value_or(QStringList()),
                                         filter.includeUncategorized, filter.categoryMatch);
    const bool byTag = addListGroup(condition, QStringLiteral("tags"), filter.tags, filter.includeUntagged, filter.tagMatch);
    // An article that is no favourite can have empty lists as well; without this test, asking for
    // uncategorised or untagged articles would bring those too.
    if (byCategory || byTag)
        condition.conditions.append(QStringLiteral("favouriteType > -1"));
    return condition;
}

QList<Row> ArticleDB::_search(const QStringList &columns, const SearchFilter &filter, std::optional<int> recycleState, Database *db)
{
    const SearchCondition condition = _searchCondition(filter, recycleState);
    return SessionDb::dbOr(db).select(selectFrom(columns, condition.where()), condition.arguments);
}

QList<Article> ArticleDB::getListForSearch(const SearchFilter &filter, int recycleState, Database *db)
{
    const SearchCondition condition = _searchCondition(filter, recycleState);
    Statement statement(SessionDb::dbOr(db).statementCache(), selectFrom(_columnForSearch(), condition.where()));
    statement.bindAll(condition.arguments);
    QList<Article> out;
    // Decodes straight from the statement by column position, without building a Row of named
    // values for each article.
    while (statement.step())
        out.append(articleSearchModelFromJson(statement));
    return out;
}

// Gathers the ids that could match, in ascending order. With an index match, neither filter nor
// recycle state is applied here, so the result may hold too many ids; forEachSearchCandidate()
// applies both when it reads the rows. Without one, the filter is already part of this query.
QList<qint64> ArticleDB::searchCandidateIDs(Database &db, const CandidateQuery &query)
{
    QString sql;
    QVariantList arguments;
    const auto inRange = [&query](const QString &column) {
        return query.idRange ? QStringLiteral(" AND ") + column + QStringLiteral(" BETWEEN ? AND ?") : QString();
    };
    const QVariantList rangeArguments = query.idRange ? QVariantList{query.idRange->first, query.idRange->second} : QVariantList();
    if (query.indexMatch) {
        // Two halves of one statement, so that the index and its mark come from one snapshot:
        // what the index finds, and what it does not hold yet. The second half has one lower
        // bound: of two, the planner would seek by one and test the other on every row.
        const QString mark = QStringLiteral("(SELECT builtUpTo FROM article_search_progress)");
        // With a mark of 500 and the range 401 to 600, this half begins at max(401, 501) = 501 and
        // ends at 600; the index half covers the whole range.
        const QString notIndexed = query.idRange ? QString(QStringLiteral("id BETWEEN max(?, ") + mark + QStringLiteral(" + 1) AND ?"))
                                                 : QString(QStringLiteral("id > ") + mark);
        sql = QStringLiteral("SELECT rowid FROM article_search WHERE article_search MATCH ?") + inRange(QStringLiteral("rowid"))
              + QStringLiteral(" UNION ALL SELECT id FROM article WHERE ") + notIndexed;
        // The range is bound twice, once for each half of the union, in the order of the
        // placeholders.
        arguments = QVariantList{*query.indexMatch} + rangeArguments + rangeArguments;
    } else {
        // Without words the filter alone decides, which the list indexes mostly answer.
        const SearchCondition condition = _searchCondition(query.filter, query.recycleState);
        sql = selectFrom({QStringLiteral("id")}, condition.where() + inRange(QStringLiteral("id")));
        arguments = condition.arguments + rangeArguments;
    }
    Statement statement(db.handle(), sql);
    statement.bindAll(arguments);
    QList<qint64> ids;
    while (statement.step())
        ids.append(statement.columnInt(0));
    // The union promises no order, but forEachSearchCandidate() counts on ascending ids to deliver
    // its rows in id order across batches.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Cuts the span of ids into at most count ranges without gaps or overlap. Ids 1 to 10 with a count
// of 3 have a width of 9 / 3 + 1 = 4 and give 1-4, 5-8 and 9-10. The ranges are equal in ids, not
// in rows, as deleted ids leave holes.
QList<std::pair<qint64, qint64>> ArticleDB::idRanges(Database &db, qsizetype count)
{
    // Two queries, each of which the rowid answers at once; one with both aggregates would read the table.
    const std::optional<Row> span = db.selectOne(
        QStringLiteral("SELECT (SELECT min(id) FROM article) AS first, (SELECT max(id) FROM article) AS last"));
    QList<std::pair<qint64, qint64>> ranges;
    // On an empty table min() is NULL, which means no ranges rather than one starting at 0.
    if (!span || span->isNull(QStringLiteral("first")))
        return ranges;
    const qint64 first = span->toInt(QStringLiteral("first"));
    const qint64 last = span->toInt(QStringLiteral("last"));
    // The added 1 keeps the width above 0, so the loop advances; qMax() avoids a division by zero.
    // Ids 1 to 4 with a count of 3 have a width of 2 and thus give just two ranges.
    const qint64 width = (last - first) / qMax<qsizetype>(count, 1) + 1;
    for (qint64 from = first; from <= last; from += width)
        ranges.append({from, qMin(last, from + width - 1)});
    return ranges;
}

void ArticleDB::forEachSearchCandidate(Database &db, const CandidateQuery &query, const QList<qint64> &ids,
                                       const SearchCandidateVisitor &visit)
{
    // Positions in kColumns below; the two lists must be changed together, as a shift would read
    // one text for another without an error.
    enum : int { Id, CreatedAt, LastReadAt, TitlePinyin, Title, CustomTitle, UseCustomTitle, Summary, PlainText };
    static const QString kColumns = QStringLiteral("id, createdAt, lastReadAt, titlePinyin, title, customTitle, useCustomTitle, "
                                                   "summary, contextText");
    // Applied here even to ids that came from the index, which knows nothing of categories, tags
    // or the recycle bin.
    const SearchCondition condition = _searchCondition(query.filter, query.recycleState);
    // Ascending batches of ascending ids: the rows come in id order.
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids))) {
        // Rows by id only: with an index of the filter's columns the planner would walk all of
        // it for every batch.
        const QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM article NOT INDEXED WHERE id IN (")
                            + batch.clause + QStringLiteral(") AND ") + condition.where() + QStringLiteral(" ORDER BY id");
        Statement statement(db.statementCache(), sql);
        // Ids first, filter second, as their placeholders stand in the SQL.
        statement.bindAll(batch.values + condition.arguments);
        // One object serves all rows of a batch, so a visitor must copy whatever it wants to keep
        // beyond its call.
        SearchCandidate candidate;
        while (statement.step()) {
            using namespace RowDecode;
            candidate.id = requiredInt(statement, Id);
            candidate.createdAt = requiredInt(statement, CreatedAt);
            candidate.lastReadAt = intOrZero(statement, LastReadAt);
            candidate.titlePinYin = trimmedOrEmpty(statement, TitlePinyin);
            candidate.shownTitle = statement.columnUtf8(isOne(statement, UseCustomTitle) ? CustomTitle : Title);
            candidate.summary = statement.columnUtf8(Summary);
            // Needed because the object is reused: a row with NULL text would otherwise still show
            // the text of the row before.
            candidate.plainText.reset();
            if (!statement.isNull(PlainText))
                candidate.plainText = statement.columnUtf8(PlainText);
            // A visitor that returns false ends the whole walk, remaining batches included.
            if (!visit(candidate))
                return;
        }
    }
}

// Soft-deleted or unknown ids have no entry, so a caller must be ready for a miss. The hash has no
// order; a ranking has to be kept by the caller in its own list of ids.
QHash<qint64, Article> ArticleDB::getSearchModelsByIDs(const QList<qint64> &ids, Database *db)
{
    QHash<qint64, Article> out;
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids))) {
        Statement statement(SessionDb::dbOr(db).statementCache(),
                            selectFrom(_columnForSearch(), QStringLiteral("id IN (") + batch.clause + QStringLiteral(") AND ") + kNotDeleted));
        statement.bindAll(batch.values);
        while (statement.step()) {
            Article article = articleSearchModelFromJson(statement);
            // Copied out first, because the article is moved into the hash in the next statement.
            const qint64 id = *article.id;
            out.insert(id, std::move(article));
        }
    }
    return out;
}

QStringList ArticleDB::getUUIDListForSearch(const SearchFilter &filter, Database *db)
{
    QStringList out;
    // No recycle state is given, so articles in the recycle bin are included; soft-deleted ones
    // are not.
    for (const Row &row : _search({QStringLiteral("uuid")}, filter, std::nullopt, db))
        out.append(RowDecode::requiredText(row, QStringLiteral("uuid")));
    return out;
}

// Expects a statement selecting _columnForSearch() in exactly that order, already stepped onto a
// row. Columns read as required must not be NULL, whereas a missing lastReadAt becomes 0.
Article ArticleDB::articleSearchModelFromJson(const Statement &row)
{
    using namespace RowDecode;
    Article a;
    a.id = requiredInt(row, SearchColumn::Id);
    a.favouriteType = int(requiredInt(row, SearchColumn::FavouriteType));
    a.recycleState = int(requiredInt(row, SearchColumn::RecycleState));
    a.uuid = requiredText(row, SearchColumn::Uuid);
    a.kind = ArticleKindExtension::fromNullableInt(nullableInt(row, SearchColumn::Kind));
    a.kindUpdatedAt = requiredInt(row, SearchColumn::KindUpdatedAt);
    a.createdAt = requiredInt(row, SearchColumn::CreatedAt);
    a.lastReadAt = intOrZero(row, SearchColumn::LastReadAt);
    a.read = requiredDouble(row, SearchColumn::Read);
    a.link = requiredText(row, SearchColumn::Link).trimmed();
    // Just the short beginning selected for search; it must not be taken for the article's content
    // or saved back.
    a.parsedContent = nullableText(row, SearchColumn::Content);
    a.contextText = nullableText(row, SearchColumn::PlainText);
    a.summary = requiredText(row, SearchColumn::Summary);
    a.categories = arrayStringFromString(nullableText(row, SearchColumn::Categories));
    a.tags = arrayStringFromString(nullableText(row, SearchColumn::Tags));
    // Done in one call, since the title fields are decoded together from their four positions.
    a.decodeArticleTitle(row, {SearchColumn::Title, SearchColumn::CustomTitle, SearchColumn::UseCustomTitle, SearchColumn::TitlePinyin});
    return a;
}
