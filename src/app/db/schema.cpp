#include "db/schema.h"

#include "db/migration.h"
#include "util/logger.h"


namespace {

using Table = SessionSchema::Table;

QString createTable(const QString &table, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
}

QString createIndex(const QString &index, const QString &table, const QString &columns)
{
    return QStringLiteral("CREATE INDEX ") + index + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns + u')';
}

QString createUniqueIndex(const QString &index, const QString &table, const QString &columns)
{
    return QStringLiteral("CREATE UNIQUE INDEX ") + index + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns + u')';
}

// Empty-text defaults are single-quoted: double quotes would depend on SQLite's
// double-quoted-string setting, and both spellings store the same value.
QStringList articleSQL()
{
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
    QStringList sql{createTable(QStringLiteral("sync_state"), {
        QStringLiteral("name PRIMARY KEY"),
        QStringLiteral("value TEXT NOT NULL"),
        QStringLiteral("updatedAt INTEGER NOT NULL DEFAULT 0"),
    })};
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
        sql.append(QStringLiteral("INSERT INTO sync_state(name, value) VALUES ('%1', '%2')")
                       .arg(QString::fromLatin1(name), QString::fromLatin1(value)));
    }
    return sql;
}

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
    static const QStringList tipHistory = tipHistorySQL(), article = articleSQL(), clipboard = clipboardHistorySQL(),
                             category = categorySQL(), tag = tagSQL(), markNote = markNoteSQL(),
                             searchHistory = searchHistorySQL(), readerTheme = readerThemeSQL(),
                             cacheFile = cacheFileSQL(), cloudFile = cloudFileSQL(), syncState = syncStateSQL();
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
    Q_UNREACHABLE();
    return article;
}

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
        Logger::d(QStringLiteral("Error on creating database: ") + e.message());
        throw;
    }
}

namespace {
struct QueryIndex {
    QString name;
    QString columns;
};

// The first page of a list walks its sort column's index and stops after a page; the
// counters read the state columns from one index; mark notes find their article by uuid.
const QList<QueryIndex> &queryIndexes()
{
    static const QList<QueryIndex> indexes{
        {QStringLiteral("article_by_uuid"), QStringLiteral("uuid")},
        {QStringLiteral("article_by_createdAt"), QStringLiteral("createdAt")},
        {QStringLiteral("article_by_kindUpdatedAt"), QStringLiteral("kindUpdatedAt")},
        {QStringLiteral("article_by_favouriteAt"), QStringLiteral("favouriteAt")},
        {QStringLiteral("article_by_recycleStateUpdatedAt"), QStringLiteral("recycleStateUpdatedAt")},
        {QStringLiteral("article_by_titlePinyin"), QStringLiteral("titlePinyin")},
        {QStringLiteral("article_by_listState"), QStringLiteral("deletedAt, recycleState, kind, favouriteType")},
    };
    return indexes;
}

// Rows of article when the statistics were gathered; none before the first ANALYZE.
std::optional<qint64> analysedArticleRows(Database &db)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")).toInt() == 0)
        return std::nullopt;
    const QVariant stat = db.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = 'article' LIMIT 1"));
    if (stat.isNull())
        return std::nullopt;
    return stat.toString().section(u' ', 0, 0).toLongLong();
}

// Without statistics SQLite takes the favourite-type index for a list's filter and sorts
// thousands of rows, instead of walking the sort index for one page. A full ANALYZE costs
// about a millisecond per thousand articles, so it runs only when the library's size has
// moved well away from what the statistics describe.
void refreshArticleStatistics(Database &db)
{
    constexpr qint64 kRowsWorthPlanning = 1000;
    const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM article")).toLongLong();
    const std::optional<qint64> analysed = analysedArticleRows(db);
    const bool stale = !analysed || rows > 2 * *analysed || 2 * rows < *analysed;
    if (rows >= kRowsWorthPlanning && stale)
        db.execute(QStringLiteral("ANALYZE article"));
}

} // namespace

const QStringList &SessionSchema::queryIndexNames()
{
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
    for (const QueryIndex &index : queryIndexes())
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index.name + QStringLiteral(" ON article (") + index.columns + u')');
    refreshArticleStatistics(db);
}

Database::Schema SessionSchema::options()
{
    Database::Schema schema;
    schema.version = kVersion;
    schema.onCreate = &SessionSchema::createAll;
    schema.onUpgrade = &SessionSchema::upgrade;
    schema.onEveryOpen = &SessionSchema::ensureQueryIndexes;
    return schema;
}
