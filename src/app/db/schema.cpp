/*
 * Holds the SQL for a new database, runs it when the file is created, and keeps the indexes for
 * lists and counters in place on each open. options() ties this together by handing the version
 * and three callbacks to Database: createAll, upgrade and ensureQueryIndexes. Table statements are
 * built once into static lists and run group by group in transactions. The query indexes are
 * described separately as data, so one can be added or retired without a step in the upgrade
 * ladder.
 */
#include "db/schema.h"

#include "db/article_search_index.h"

#include "db/migration.h"
#include "util/logger.h"


namespace {

using Table = SessionSchema::Table;

// Joins the column definitions with commas: t with "a" and "b" gives "CREATE TABLE t (a, b)".
// There is no IF NOT EXISTS, so running it on a file that has the table fails instead of passing
// unnoticed. Names go in unquoted and must be plain identifiers.
QString createTable(const QString &table, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
}

// columns is inserted as written, so "a, b" makes one index over two columns, in that order.
QString createIndex(const QString &index, const QString &table, const QString &columns)
{
    return QStringLiteral("CREATE INDEX ") + index + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns + u')';
}

// Besides speeding up lookups this is a constraint: a second row with the same key makes a plain
// INSERT fail.
QString createUniqueIndex(const QString &index, const QString &table, const QString &columns)
{
    return QStringLiteral("CREATE UNIQUE INDEX ") + index + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns + u')';
}

// Empty-text defaults are single-quoted: double quotes would depend on SQLite's
// double-quoted-string setting, and both spellings store the same value.
QStringList articleSQL()
{
    // An insert has to supply the NOT NULL columns without a default, among them title, image,
    // link, topic, summary, read and favouriteType. uuid gets no index here;
    // article_by_uuid_state, made on each open, serves lookups by it but does not enforce that it
    // is unique.
    const QString t = QStringLiteral("article");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("kind INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("kindUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("title TEXT NOT NULL"),
            QStringLiteral("titlePinyin TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("customTitle TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("useCustomTitle INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("image TEXT NOT NULL"),
            QStringLiteral("hideHeadImage INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("link TEXT NOT NULL"),
            QStringLiteral("topic TEXT NOT NULL"),
            QStringLiteral("parsedContent TEXT"),
            QStringLiteral("contextText TEXT"),
            QStringLiteral("summary TEXT NOT NULL"),
            QStringLiteral("summaryUpdatedAt INTEGER NOT NULL"),
            QStringLiteral("author TEXT"),
            QStringLiteral("read DOUBLE NOT NULL"),
            QStringLiteral("categories TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("tags TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("favouriteType INTEGER NOT NULL"),
            QStringLiteral("favouriteAt INTEGER"),
            QStringLiteral("lastFetchedAt INTEGER"),
            QStringLiteral("editedAt INTEGER DEFAULT NULL"),
            QStringLiteral("lastReadAt INTEGER"),
            QStringLiteral("createdAt INTEGER NOT NULL"),
            QStringLiteral("lastCustomTitleAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("categoryUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("fTagUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("recycleState INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("recycleStateUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createIndex(QStringLiteral("article_link"), t, QStringLiteral("link")),
        createIndex(QStringLiteral("article_lastReadAt"), t, QStringLiteral("lastReadAt")),
        createIndex(QStringLiteral("article_favouriteType"), t, QStringLiteral("favouriteType")),
        createIndex(QStringLiteral("article_categories"), t, QStringLiteral("categories")),
        createIndex(QStringLiteral("article_tags"), t, QStringLiteral("tags")),
        createIndex(QStringLiteral("article_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList categorySQL()
{
    // count, sortIndex and color have no default, so an insert must give them along with uuid and
    // name. count is a stored number, not one worked out on reading.
    const QString t = QStringLiteral("category");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("name TEXT NOT NULL"),
            QStringLiteral("nameUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("count INTEGER NOT NULL"),
            QStringLiteral("sortIndex INTEGER NOT NULL"),
            QStringLiteral("sortIndexUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("color INTEGER NOT NULL"),
            QStringLiteral("colorUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createUniqueIndex(QStringLiteral("category_uuid"), t, QStringLiteral("uuid")),
        createIndex(QStringLiteral("category_sortIndex"), t, QStringLiteral("sortIndex")),
        createIndex(QStringLiteral("category_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList tagSQL()
{
    // The unique index covers soft-deleted rows too, so a deleted tag's uuid can't be inserted
    // again while its row remains. Names are not unique at this level.
    const QString t = QStringLiteral("tag");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("name TEXT NOT NULL"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createUniqueIndex(QStringLiteral("tag_uuid"), t, QStringLiteral("uuid")),
        createIndex(QStringLiteral("tag_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList markNoteSQL()
{
    // articleUUID is plain text without a foreign key: SQLite neither checks that the article
    // exists nor removes marks along with it. note, text and style have no default, which is why
    // MarkNoteDB::create lists all three.
    const QString t = QStringLiteral("mark_note");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("articleUUID TEXT NOT NULL"),
            QStringLiteral("note TEXT NOT NULL"),
            QStringLiteral("text TEXT NOT NULL"),
            QStringLiteral("style TEXT NOT NULL"),
            QStringLiteral("fNoteUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createUniqueIndex(QStringLiteral("mark_note_uuid"), t, QStringLiteral("uuid")),
        createIndex(QStringLiteral("mark_note_articleUUID"), t, QStringLiteral("articleUUID")),
        createIndex(QStringLiteral("mark_note_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList searchHistorySQL()
{
    // name has no unique index, so the table itself does not stop the same search from being
    // stored twice.
    return {
        createTable(QStringLiteral("search_history"), {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("name TEXT NOT NULL"),
            QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("updatedAt INTEGER NOT NULL DEFAULT 0"),
        }),
    };
}

QStringList readerThemeSQL()
{
    // The four colours may be NULL, unlike the images and paddings, which have defaults. The time
    // columns match the groups that ReaderThemeDB::update stamps, so a new column needs a place in
    // one of those groups there as well.
    const QString t = QStringLiteral("reader_theme");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("isDarkTheme INTEGER NOT NULL"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("scrollMethod INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("scrollMethodUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("name TEXT NOT NULL"),
            QStringLiteral("nameUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("fontColor INTEGER"),
            QStringLiteral("bgColor INTEGER"),
            QStringLiteral("bgImage TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("bgImageLocal TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("bgImageLocalUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("localImageUploadStatus INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("linkColor INTEGER"),
            QStringLiteral("blockColor INTEGER"),
            QStringLiteral("colorUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("paddingLeft INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("paddingRight INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("paddingTop INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("paddingBottom INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("paddingUpdatedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createUniqueIndex(QStringLiteral("reader_theme_uuid"), t, QStringLiteral("uuid")),
        createIndex(QStringLiteral("reader_theme_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList cacheFileSQL()
{
    // Uniqueness lies on originalURL and not on uuid: one row per address. The table has no
    // deletedAt and no syncState, so a row that goes is really deleted and leaves no trace for
    // sync.
    const QString t = QStringLiteral("cache_file");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("originalURL TEXT NOT NULL"),
            QStringLiteral("localPath TEXT NOT NULL"),
            QStringLiteral("uploadState INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("uploadStateChangedAt INTEGER NOT NULL"),
            QStringLiteral("kind INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ext TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("size INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL"),
            QStringLiteral("touchedAt INTEGER NOT NULL"),
        }),
        createUniqueIndex(QStringLiteral("cache_file_originalURL"), t, QStringLiteral("originalURL")),
        createIndex(QStringLiteral("cache_file_uploadState"), t, QStringLiteral("uploadState")),
        createIndex(QStringLiteral("cache_file_touchedAt"), t, QStringLiteral("touchedAt")),
    };
}

QStringList cloudFileSQL()
{
    // Here uuid is the unique key, while originalURL may be NULL and may repeat, so a lookup by it
    // can find several rows. Deletions can be soft, as the table has deletedAt.
    const QString t = QStringLiteral("cloud_file");
    return {
        createTable(t, {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("uuid TEXT NOT NULL"),
            QStringLiteral("articleUUID TEXT"),
            QStringLiteral("originalURL TEXT"),
            QStringLiteral("cloudURL TEXT"),
            QStringLiteral("kind INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ext TEXT NOT NULL DEFAULT ''"),
            QStringLiteral("size INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("createdAt INTEGER NOT NULL"),
            QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
            QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
        }),
        createUniqueIndex(QStringLiteral("cloud_file_uuid"), t, QStringLiteral("uuid")),
        createIndex(QStringLiteral("cloud_file_originalURL"), t, QStringLiteral("originalURL")),
        createIndex(QStringLiteral("cloud_file_syncState"), t, QStringLiteral("syncState")),
    };
}

QStringList tipHistorySQL()
{
    // The unique pair of name and version is what INSERT OR REPLACE in MessageTipDB::create relies
    // on; without the index each call would add another row. There is no id column, so the row id
    // returned there is SQLite's implicit rowid.
    return {
        createTable(QStringLiteral("tip_history"), {
            QStringLiteral("name TEXT NOT NULL"),
            QStringLiteral("version TEXT NOT NULL"),
            QStringLiteral("valid_till INTEGER NOT NULL DEFAULT 0"),
        }),
        createUniqueIndex(QStringLiteral("tip_history_mkey"), QStringLiteral("tip_history"), QStringLiteral("name, version")),
    };
}

QStringList clipboardHistorySQL()
{
    // The unique index allows each link once, so recording a link again has to update or replace
    // its row.
    return {
        createTable(QStringLiteral("clip_board_history"), {
            QStringLiteral("id INTEGER PRIMARY KEY"),
            QStringLiteral("link TEXT NOT NULL"),
            QStringLiteral("error TEXT"),
            QStringLiteral("openedAt INTEGER NOT NULL"),
        }),
        createUniqueIndex(QStringLiteral("clip_board_history_link"), QStringLiteral("clip_board_history"), QStringLiteral("link")),
    };
}

QStringList syncStateSQL()
{
    // The CREATE statement must stay first in the list, as the INSERTs appended below need the
    // table.
    QStringList sql{createTable(QStringLiteral("sync_state"), {
        QStringLiteral("name PRIMARY KEY"),
        QStringLiteral("value TEXT NOT NULL"),
        QStringLiteral("updatedAt INTEGER NOT NULL DEFAULT 0"),
    })};
    // These keys exist from the start in a new database. The numbers are written as text, like
    // everything in the value column, and updatedAt takes its default of 0 because the INSERT does
    // not name it.
    const std::pair<const char *, const char *> rows[] = {
        {"state", "inactive"},
        {"latestPullVersion.category", "0"},
        {"latestPullVersion.tag", "0"},
        {"latestPullVersion.article", "0"},
        {"latestPullVersion.reader_theme", "0"},
        {"latestPullVersion.mark_note", "0"},
        {"latestSyncedAt", "0"},
        {"latestError", ""},
    };
    // Literals of our own; single quotes work whatever SQLite's double-quote setting is.
    for (const auto &[name, value] : rows) {
        // Passing both strings to one arg call fills the two placeholders together, so a percent
        // sign in the first can't be mistaken for the second. Neither string may contain a single
        // quote, as nothing escapes it.
        sql.append(QStringLiteral("INSERT INTO sync_state(name, value) VALUES ('%1', '%2')")
                       .arg(QString::fromLatin1(name), QString::fromLatin1(value)));
    }
    return sql;
}

// The tables of one call share a transaction. Within a table the statements keep their list order,
// which puts CREATE TABLE before the indexes on it.
void runAll(Database &db, std::initializer_list<Table> tables)
{
    db.transaction([&](Database &tx) {
        for (Table table : tables) {
            for (const QString &statement : SessionSchema::createTableSQL(table))
                tx.execute(statement);
        }
    });
}

} // namespace

const QStringList &SessionSchema::createTableSQL(Table table)
{
    // The first call builds the lists of all tables, whichever one is asked for; later calls
    // return references to them, which stay valid for the rest of the run.
    static const QStringList tipHistory = tipHistorySQL(), article = articleSQL(), clipboard = clipboardHistorySQL(),
                             category = categorySQL(), tag = tagSQL(), markNote = markNoteSQL(),
                             searchHistory = searchHistorySQL(), readerTheme = readerThemeSQL(),
                             cacheFile = cacheFileSQL(), cloudFile = cloudFileSQL(), syncState = syncStateSQL();
    // There is no default branch, so a compiler can warn when a new Table value has no case. Such
    // a value also needs its own list above and a place in createAll.
    switch (table) {
    case Table::TipHistory: return tipHistory;
    case Table::Article: return article;
    case Table::ClipboardHistory: return clipboard;
    case Table::Category: return category;
    case Table::Tag: return tag;
    case Table::MarkNote: return markNote;
    case Table::SearchHistory: return searchHistory;
    case Table::ReaderTheme: return readerTheme;
    case Table::CacheFile: return cacheFile;
    case Table::CloudFile: return cloudFile;
    case Table::SyncState: return syncState;
    }
    // Reaching this point is undefined behaviour in a release build, so only declared Table values
    // may be passed. The return after it gives the function a value on every path.
    Q_UNREACHABLE();
    return article;
}

// The unnamed version argument belongs to the callback's signature. It plays no part, as the
// statements describe just one layout, the current one.
void SessionSchema::createAll(Database &db, int)
{
    try {
        // One transaction per group, each joining the open's transaction.
        runAll(db, {Table::TipHistory});
        runAll(db, {Table::Article});
        runAll(db, {Table::ClipboardHistory});
        runAll(db, {Table::Category, Table::Tag});
        runAll(db, {Table::MarkNote});
        runAll(db, {Table::SearchHistory});
        runAll(db, {Table::ReaderTheme});
        runAll(db, {Table::CacheFile});
        runAll(db, {Table::CloudFile});
        runAll(db, {Table::SyncState});
    } catch (const DbError &e) {
        // The error is only logged here and then passed on unchanged, so the open fails with
        // SQLite's code and message. Exceptions of other types go through without this log line.
        Logger::d(QStringLiteral("Error on creating database: ") + e.message());
        throw;
    }
}

namespace {
// An index described as data. table comes last and has a default, so entries on article can leave
// it out; an empty where means an index over the whole table.
struct QueryIndex {
    QString name;
    QString columns;
    QString where; // a partial index's condition, the same text as the queries it serves
    QString table = QStringLiteral("article");
};

// SQLite uses a partial index only when the query's condition implies the index's own. A change to
// one of these texts must therefore be made in the queries too, or they silently stop using the
// index.
const QString kLive = QStringLiteral("deletedAt IS NULL");
const QString kLiveNotRecycled = QStringLiteral("deletedAt IS NULL AND recycleState = 0");
// Built from the constant above it, so it must stay below: constants in one source file are
// initialised from top to bottom. The type -1 stands for not being a favourite, as the
// unfavourited list shows, and > -1 takes in all other types from 0 up.
const QString kFavourites = kLiveNotRecycled + QStringLiteral(" AND favouriteType > -1");

// A page of a list walks an index whose leading columns are the list's equality terms and
// whose next column is its sort column, and stops after a page. The library keeps no
// statistics (see dropStatistics), so SQLite picks by those leading columns alone: each list
// has exactly one index with the most of them that also gives its order. The narrow lists
// (favourites, not organised, links, not favourited, recycle bin) have partial indexes; the
// counters read covering ones; mark notes find their article by uuid.
const QList<QueryIndex> &queryIndexes()
{
    static const QList<QueryIndex> indexes = [] {
        // The two not-organised conditions differ in spelling: the counter's compares
        // TRIM(categories) and TRIM(tags) and asks for favouriteType != -1, the list's further
        // down compares the bare columns and asks for > -1. Each index fits only queries written
        // its way, so one can't stand in for the other.
        QList<QueryIndex> out{
            {QStringLiteral("article_by_uuid_state"), QStringLiteral("uuid, deletedAt, recycleState"), {}},
            // The with-mark-notes list walks these, and article_lastReadAt, to its ids.
            {QStringLiteral("article_by_createdAt"), QStringLiteral("createdAt"), {}},
            {QStringLiteral("article_by_titlePinyin"), QStringLiteral("titlePinyin"), {}},
            // The counters (ListMetadataManager::load) read these alone: the soft-deleted rows,
            // whose number the live ones are counted by, and the recycled ones by searching
            // tiny indexes; unread ones by scanning one whole, as nothing constrains its
            // leading column; favourites by searching one that beats the table's own
            // favourite-type index by covering the count.
            {QStringLiteral("article_counts_deleted"), QStringLiteral("deletedAt"), QStringLiteral("deletedAt IS NOT NULL")},
            {QStringLiteral("article_counts_recycled"), QStringLiteral("recycleState, deletedAt"), kLive + QStringLiteral(" AND recycleState = 1")},
            {QStringLiteral("article_counts_unread"), QStringLiteral("recycleState, kind, deletedAt"),
             kLive + QStringLiteral(" AND recycleState != 1 AND kind = 1")},
            {QStringLiteral("article_counts_favouriteType"), QStringLiteral("favouriteType, recycleState, deletedAt"),
             kLive + QStringLiteral(" AND recycleState != 1")},
            {QStringLiteral("article_counts_unorganised"), QStringLiteral("recycleState, deletedAt, favouriteType, categories, tags"),
             kLiveNotRecycled + QStringLiteral(" AND favouriteType != -1 AND (TRIM(categories) == '' AND TRIM(tags) == '')")},
            {QStringLiteral("article_counts_categories"), QStringLiteral("recycleState, deletedAt, categories, favouriteType"), kFavourites},
            // The live mark notes by article, for the with-mark-notes list and its counter.
            {QStringLiteral("mark_note_live_articleUUID"), QStringLiteral("articleUUID, deletedAt"), kLive, QStringLiteral("mark_note")},
            {QStringLiteral("article_list_recycled_recycleStateUpdatedAt"), QStringLiteral("recycleState, recycleStateUpdatedAt"),
             kLive + QStringLiteral(" AND recycleState = 1")},
        };
        // Each array holds the sort columns offered by a family of lists, and each column gets an
        // index of its own. The loops below make 3 + 4 + 4 × 3 + 3 = 22 indexes from them, all of
        // which SQLite must keep up to date when articles are written.
        const QString kindTimes[] = {QStringLiteral("createdAt"), QStringLiteral("lastReadAt"), QStringLiteral("titlePinyin"),
                                     QStringLiteral("kindUpdatedAt")};
        const QString historyTimes[] = {QStringLiteral("createdAt"), QStringLiteral("lastReadAt"), QStringLiteral("titlePinyin")};
        const QString favouriteTimes[] = {QStringLiteral("favouriteAt"), QStringLiteral("createdAt"), QStringLiteral("lastReadAt"),
                                          QStringLiteral("titlePinyin")};
        // leading must end in a comma and a space, as the sort column is put right behind it.
        // "kind" with createdAt and "recycleState, kind, " gives article_list_kind_createdAt over
        // (recycleState, kind, createdAt). The name is made of list and column only, so that pair
        // has to be unique.
        const auto add = [&out](const QString &list, const QString &column, const QString &leading, const QString &where) {
            out.append({QStringLiteral("article_list_") + list + u'_' + column, leading + column, where});
        };
        // Only recycleState leads here, as these lists don't filter by kind; the deletion test is
        // in the index's condition.
        for (const QString &c : historyTimes)
            add(QStringLiteral("live"), c, QStringLiteral("recycleState, "), kLive);
        // kind is compared for equality, so it can stand before the sort column: within one kind
        // the rows are already in the wanted order.
        for (const QString &c : kindTimes)
            add(QStringLiteral("kind"), c, QStringLiteral("recycleState, kind, "), kLive);
        for (const QString &c : favouriteTimes) {
            // favouriteType > -1 is a range, and a range column ahead of the sort column would
            // break the order. It therefore appears in the index's condition and not among its
            // columns.
            add(QStringLiteral("favourites"), c, QStringLiteral("recycleState, deletedAt, "), kFavourites);
            // With categories and tags both fixed to the empty text, they are equality terms and
            // can lead without disturbing the sort order.
            add(QStringLiteral("unorganised"), c, QStringLiteral("recycleState, deletedAt, categories, tags, "),
                kFavourites + QStringLiteral(" AND categories = '' AND tags = ''"));
            // A single favourite type is an equality, so here, unlike for all favourites,
            // favouriteType can be a leading column.
            add(QStringLiteral("links"), c, QStringLiteral("recycleState, deletedAt, favouriteType, "),
                kLiveNotRecycled + QStringLiteral(" AND favouriteType = 1"));
        }
        // favouriteAt is not among these sort columns, so an unfavourited list sorted by it would
        // have no matching index.
        for (const QString &c : historyTimes)
            add(QStringLiteral("unfavourited"), c, QStringLiteral("recycleState, deletedAt, favouriteType, "),
                kLiveNotRecycled + QStringLiteral(" AND favouriteType = -1"));
        return out;
    }();
    return indexes;
}

// Indexes of earlier builds: one that led with deletedAt made every list sort its rows.
const QStringList &retiredIndexNames()
{
    // These names are dropped on each open. None may be used again in queryIndexes, or that index
    // would be dropped and built anew every time the file is opened.
    static const QStringList names{QStringLiteral("article_by_listState"), QStringLiteral("article_by_uuid"),
                                   QStringLiteral("article_by_kindUpdatedAt"), QStringLiteral("article_by_favouriteAt"),
                                   QStringLiteral("article_by_recycleStateUpdatedAt"), QStringLiteral("article_counts")};
    return names;
}

// ANALYZE keeps an average of rows per value and no histogram: for categories and tags, empty
// in most rows, it promises a hundred rows where tens of thousands come, and the not
// organised list then sorts them all. Without statistics the leading columns decide, which
// the list indexes are built for, and the plans are the same for every library.
void dropStatistics(Database &db)
{
    // IF EXISTS is needed because the table is there only after an ANALYZE has run. One run later
    // in the session would bring the statistics back until the next open.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
}

} // namespace

const QStringList &SessionSchema::queryIndexNames()
{
    // Taken from queryIndexes rather than written out, so the two can't drift apart; retired names
    // are not included.
    static const QStringList names = [] {
        QStringList out;
        for (const QueryIndex &index : queryIndexes())
            out.append(index.name);
        return out;
    }();
    return names;
}

void SessionSchema::ensureQueryIndexes(Database &db)
{
    // Runs on each open, so every statement here must do no harm when repeated: a missing index is
    // skipped when dropping, and an existing one when creating.
    for (const QString &name : retiredIndexNames())
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    dropStatistics(db);
    // The tables and all indexed columns, such as titlePinyin and recycleState, must exist by now,
    // so this has to come after creation or upgrade. The first open after an index is added pays
    // for building it over the whole table.
    for (const QueryIndex &index : queryIndexes()) {
        // IF NOT EXISTS compares names only. An index whose columns or condition change under the
        // same name would keep its old form in existing files; give it a new name and put the old
        // one into retiredIndexNames.
        QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index.name + QStringLiteral(" ON ") + index.table + QStringLiteral(" (") + index.columns + u')';
        // An entry without a condition ends after its columns, as in "CREATE INDEX IF NOT EXISTS
        // article_by_createdAt ON article (createdAt)".
        if (!index.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + index.where;
        db.execute(sql);
    }
    ArticleSearchIndex::ensure(db);
}

Database::Schema SessionSchema::options()
{
    Database::Schema schema;
    // Raising kVersion takes two matching changes: a step in the upgrade ladder for existing
    // files, and the same tables and columns in the CREATE statements here, since createAll does
    // not run the ladder.
    schema.version = kVersion;
    schema.onCreate = &SessionSchema::createAll;
    schema.onUpgrade = &SessionSchema::upgrade;
    // Index changes go through this callback and so reach new, upgraded and unchanged files alike,
    // without a new version.
    schema.onEveryOpen = &SessionSchema::ensureQueryIndexes;
    return schema;
}
