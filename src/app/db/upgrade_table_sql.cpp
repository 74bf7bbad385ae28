/*
 * Builds, table by table, the SQL that moves an existing database up to a given step number.
 * Nothing here runs a statement; callers fetch a list and execute it front to back. Order counts
 * inside a list, because updates and indexes use columns added just before them. It counts between
 * steps too: category and tag are created in step 6 and altered in step 8, and sync_state is
 * created in step 8 and filled further in steps 12 and 13. Some steps spell their table out, while
 * others take it from SessionSchema.
 */
#include "db/upgrade_table_sql.h"

#include "db/schema.h"
#include "util/clock.h"

namespace {

using Table = SessionSchema::Table;

// Gives one ALTER TABLE per declaration, since SQLite adds a single column per statement. SQLite
// refuses a NOT NULL column without a non-null default here, so such declarations must carry one,
// and existing rows then read that default. Adding a column that already exists is an error, so
// these lists cannot be run twice on the same file.
QStringList addColumns(const QString &table, const QStringList &declarations)
{
    QStringList out;
    for (const QString &declaration : declarations)
        out.append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + declaration);
    return out;
}

// Literals of our own; single quotes work whatever SQLite's double-quote setting is.
QString insertSyncState(const QString &name, const QString &value)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the name is not
    // taken for a marker. The texts go in unescaped and must not contain a single quote. updatedAt
    // is left to its column default, 0.
    return QStringLiteral("INSERT INTO sync_state(name, value) VALUES ('%1', '%2')").arg(name, value);
}

// The moment the first list that needs it was built; later upgrades in this process reuse it.
qint64 upgradeNow()
{
    // A function-local static is set once, even with several threads, so the category and tag rows
    // upgraded in one process share the same creation time.
    static const qint64 now = Clock::nowMs();
    return now;
}

} // namespace

const QStringList &ArticleDB::upgradeTableSQL_2()
{
    // WelcomeArticle::mayAddImageColumn adds this column with the same declaration; keep the two
    // alike, or files will differ by the way they were upgraded.
    static const QStringList sql = addColumns(QStringLiteral("article"), {QStringLiteral("image TEXT NOT NULL DEFAULT ''")});
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_5()
{
    static const QStringList sql = addColumns(QStringLiteral("article"), {
        QStringLiteral("useCustomTitle INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("customTitle TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("hideHeadImage INTEGER NOT NULL DEFAULT 0"),
    });
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_6()
{
    // The indexes come after the columns they cover, because CREATE INDEX fails on a column that
    // does not exist yet.
    static const QStringList sql = addColumns(QStringLiteral("article"), {
        QStringLiteral("categories TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("tags TEXT NOT NULL DEFAULT ''"),
    }) + QStringList{
        QStringLiteral("CREATE INDEX article_categories ON article (categories)"),
        QStringLiteral("CREATE INDEX article_tags ON article (tags)"),
    };
    return sql;
}

// favouriteType is set first because its WHERE looks for favouriteAt NULL, and the next statement
// turns those NULLs into 0. A row with favouriteAt NULL ends with type -1 and time 0; with the two
// swapped, no row would get the -1. Dropping article_link first lets the CREATE INDEX succeed on
// files that already have an index of that name. Existing rows take syncState 2 from the column
// default, and syncStateChangedAt is copied from createdAt once the column exists.
const QStringList &ArticleDB::upgradeTableSQL_8()
{
    // IF EXISTS: some version-1 files never had these two indexes, and their absence must
    // not stop the upgrade.
    static const QStringList sql = QStringList{
        QStringLiteral("UPDATE article SET favouriteType = -1 WHERE favouriteAt is NULL"),
        QStringLiteral("UPDATE article SET favouriteAt = 0 WHERE favouriteAt is NULL"),
        QStringLiteral("UPDATE article SET lastReadAt = 0 WHERE lastReadAt is NULL"),
        QStringLiteral("UPDATE article SET lastFetchedAt = 0 WHERE lastFetchedAt is NULL"),
        QStringLiteral("DROP INDEX IF EXISTS article_favouriteAt"),
        QStringLiteral("CREATE INDEX article_favouriteType ON article (favouriteType)"),
        QStringLiteral("DROP INDEX IF EXISTS article_link"),
        QStringLiteral("CREATE INDEX article_link ON article (link)"),
    } + addColumns(QStringLiteral("article"), {
        QStringLiteral("lastCustomTitleAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("categoryUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("fTagUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
        QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
    }) + QStringList{
        QStringLiteral("CREATE INDEX article_syncState ON article (syncState)"),
        QStringLiteral("UPDATE article SET syncStateChangedAt = createdAt"),
    };
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_9()
{
    // No default and no NOT NULL: rows from before this step read NULL here, so readers must allow
    // for it.
    static const QStringList sql = addColumns(QStringLiteral("article"), {QStringLiteral("contextText TEXT")});
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_13()
{
    // Existing rows get NULL instead of 0, which keeps a row without an edit time apart from one
    // that has a time.
    static const QStringList sql = addColumns(QStringLiteral("article"), {QStringLiteral("editedAt INTEGER DEFAULT NULL")});
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_14()
{
    static const QStringList sql = addColumns(QStringLiteral("article"), {
        QStringLiteral("summary TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("summaryUpdatedAt INTEGER NOT NULL DEFAULT 0"),
    });
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_16()
{
    // This step only adds the column; existing rows hold the default until something writes their
    // value.
    static const QStringList sql = addColumns(QStringLiteral("article"), {QStringLiteral("titlePinyin TEXT NOT NULL DEFAULT ''")});
    return sql;
}

const QStringList &ArticleDB::upgradeTableSQL_17()
{
    static const QStringList sql = addColumns(QStringLiteral("article"), {
        QStringLiteral("kind INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("kindUpdatedAt INTEGER NOT NULL DEFAULT 0"),
    });
    return sql;
}

// Fills lastReadAt where it is still NULL and sorts those rows by recycleState. Take a row with
// syncStateChangedAt 500 that is not deleted: with favouriteType 0 it gets recycleState 0, with -1
// it gets 1, and in both cases lastReadAt becomes 500 and the two stamps become now. SQLite
// evaluates the right-hand sides against the old row, so lastReadAt receives 500 and not the new
// stamp. A row deleted at 700 gets recycleState 1 and 700 in both times, and its syncState stays
// as it was.
const QStringList &ArticleDB::upgradeTableSQL_18()
{
    static const QStringList sql = [] {
        // Made into text once for both updates; arg() then replaces each %1 in a statement, so the
        // recycle stamp and the sync stamp are equal.
        const QString now = QString::number(upgradeNow());
        return addColumns(QStringLiteral("article"), {
            QStringLiteral("recycleState INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("recycleStateUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        }) + QStringList{
            QStringLiteral("UPDATE article SET recycleState = 0, recycleStateUpdatedAt = %1, lastReadAt = syncStateChangedAt, "
                           "syncStateChangedAt = %1, syncState = 2 "
                           "WHERE lastReadAt IS NULL AND deletedAt IS NULL AND favouriteType > -1").arg(now),
            QStringLiteral("UPDATE article SET recycleState = 1, recycleStateUpdatedAt = %1, lastReadAt = syncStateChangedAt, "
                           "syncStateChangedAt = %1, syncState = 2 "
                           "WHERE lastReadAt IS NULL AND deletedAt IS NULL AND favouriteType = -1").arg(now),
            QStringLiteral("UPDATE article SET recycleState = 1, recycleStateUpdatedAt = deletedAt, lastReadAt = deletedAt "
                           "WHERE lastReadAt IS NULL AND deletedAt IS NOT NULL"),
        };
    }();
    return sql;
}

const QStringList &ClipboardHistoryDB::createTableSQL()
{
    return SessionSchema::createTableSQL(Table::ClipboardHistory);
}

const QStringList &CategoryDB::upgradeTableSQL_6()
{
    // Spelled out in its step 6 form on purpose of order: step 8 adds nameUpdatedAt, syncState and
    // others, and would fail if this table already had them. The unique index makes a second row
    // with the same uuid an error.
    static const QStringList sql{
        QStringLiteral("CREATE TABLE category (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, name TEXT NOT NULL, "
                       "count INTEGER NOT NULL, sortIndex INTEGER NOT NULL, color INTEGER NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX category_uuid ON category (uuid)"),
        QStringLiteral("CREATE INDEX category_sortIndex ON category (sortIndex)"),
    };
    return sql;
}

const QStringList &CategoryDB::upgradeTableSQL_8()
{
    // ADD COLUMN takes only constant defaults, so the columns start at 0 and the time is written
    // by an UPDATE. createdAt must be set before the second UPDATE copies it; the other way round
    // the four stamps would stay 0.
    static const QStringList sql = addColumns(QStringLiteral("category"), {
        QStringLiteral("nameUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("sortIndexUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("colorUpdatedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
        QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
    }) + QStringList{
        QStringLiteral("UPDATE category SET createdAt = %1").arg(upgradeNow()),
        QStringLiteral("UPDATE category SET nameUpdatedAt = createdAt, sortIndexUpdatedAt = createdAt, "
                       "colorUpdatedAt = createdAt, syncStateChangedAt = createdAt"),
    };
    return sql;
}

const QStringList &TagDB::upgradeTableSQL_6()
{
    // Must stay without the columns that step 8 adds to tag, for the same reason as category.
    static const QStringList sql{
        QStringLiteral("CREATE TABLE tag (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, name TEXT NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX tag_uuid ON tag (uuid)"),
    };
    return sql;
}

const QStringList &TagDB::upgradeTableSQL_8()
{
    // As for category, createdAt is filled first and then copied. The default of 2 gives existing
    // tags the same syncState that TagDB::create stamps on a new one.
    static const QStringList sql = addColumns(QStringLiteral("tag"), {
        QStringLiteral("syncState INTEGER NOT NULL DEFAULT 2"),
        QStringLiteral("syncStateChangedAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("createdAt INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("deletedAt INTEGER DEFAULT NULL"),
    }) + QStringList{
        QStringLiteral("UPDATE tag SET createdAt = %1").arg(upgradeNow()),
        QStringLiteral("UPDATE tag SET syncStateChangedAt = createdAt"),
    };
    return sql;
}

const QStringList &SyncStateDB::upgradeTableSQL_8()
{
    // name is the primary key, so inserting a name a second time fails; a new entry belongs in a
    // later step of its own, as in steps 12 and 13. The value column is TEXT, which is why the
    // versions and times start as the text 0 and not as numbers.
    static const QStringList sql{
        QStringLiteral("CREATE TABLE sync_state(name PRIMARY KEY, value TEXT NOT NULL, updatedAt INTEGER NOT NULL DEFAULT 0)"),
        insertSyncState(QStringLiteral("state"), QStringLiteral("inactive")),
        insertSyncState(QStringLiteral("latestPullVersion.category"), QStringLiteral("0")),
        insertSyncState(QStringLiteral("latestPullVersion.tag"), QStringLiteral("0")),
        insertSyncState(QStringLiteral("latestPullVersion.article"), QStringLiteral("0")),
        insertSyncState(QStringLiteral("latestSyncedAt"), QStringLiteral("0")),
        insertSyncState(QStringLiteral("latestError"), QString()),
    };
    return sql;
}

const QStringList &SyncStateDB::upgradeTableSQL_12()
{
    // Needs the table from step 8. A file that is already past step 8 would not get a row added to
    // that older list, so this one comes separately.
    static const QStringList sql{insertSyncState(QStringLiteral("latestPullVersion.reader_theme"), QStringLiteral("0"))};
    return sql;
}

const QStringList &SyncStateDB::upgradeTableSQL_13()
{
    static const QStringList sql{insertSyncState(QStringLiteral("latestPullVersion.mark_note"), QStringLiteral("0"))};
    return sql;
}

const QStringList &SearchHistoryDB::upgradeTableSQL_9()
{
    // The table comes from SessionSchema, so changing its definition there also changes what this
    // step creates. A later step that adds a column to it would then meet files that already have
    // that column.
    return SessionSchema::createTableSQL(Table::SearchHistory);
}

const QStringList &ReaderThemeDB::upgradeTableSQL_10()
{
    // Created with its sync columns in place, so no later list here alters it. The four colour
    // columns fontColor, bgColor, linkColor and blockColor may be NULL, unlike the paddings, which
    // default to 0.
    static const QStringList sql{
        QStringLiteral("CREATE TABLE reader_theme (id INTEGER PRIMARY KEY, isDarkTheme INTEGER NOT NULL, uuid TEXT NOT NULL, "
                       "name TEXT NOT NULL, nameUpdatedAt INTEGER NOT NULL DEFAULT 0, "
                       "scrollMethod INTEGER NOT NULL DEFAULT 0, scrollMethodUpdatedAt INTEGER NOT NULL DEFAULT 0, "
                       "fontColor INTEGER, bgColor INTEGER, bgImage TEXT NOT NULL DEFAULT '', "
                       "bgImageLocal TEXT NOT NULL DEFAULT '', bgImageLocalUpdatedAt INTEGER NOT NULL DEFAULT 0, "
                       "localImageUploadStatus INTEGER NOT NULL DEFAULT 0, linkColor INTEGER, blockColor INTEGER, "
                       "colorUpdatedAt INTEGER NOT NULL DEFAULT 0, paddingLeft INTEGER NOT NULL DEFAULT 0, "
                       "paddingRight INTEGER NOT NULL DEFAULT 0, paddingTop INTEGER NOT NULL DEFAULT 0, "
                       "paddingBottom INTEGER NOT NULL DEFAULT 0, paddingUpdatedAt INTEGER NOT NULL DEFAULT 0, "
                       "syncState INTEGER NOT NULL DEFAULT 2, syncStateChangedAt INTEGER NOT NULL DEFAULT 0, "
                       "createdAt INTEGER NOT NULL DEFAULT 0, deletedAt INTEGER DEFAULT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX reader_theme_uuid ON reader_theme (uuid)"),
    };
    return sql;
}

const QStringList &MarkNoteDB::upgradeTableSQL_13()
{
    // The table as new files get it, without the later index on syncState.
    static const QStringList sql = [] {
        QStringList statements = SessionSchema::createTableSQL(Table::MarkNote);
        // Works on a list of its own, so the schema's statements stay whole. The match needs a
        // blank on both sides of the index name; if the schema renames the index or writes it
        // without those blanks, nothing is removed and this step creates the index too.
        statements.removeIf([](const QString &s) { return s.contains(QLatin1String(" mark_note_syncState ")); });
        return statements;
    }();
    return sql;
}

const QStringList &MessageTipDB::upgradeTableSQL_15()
{
    return SessionSchema::createTableSQL(Table::TipHistory);
}

const QStringList &CacheFileDB::upgradeTableSQL_19()
{
    // Like the other steps that use SessionSchema, this returns the table together with whatever
    // further statements the schema lists for it.
    return SessionSchema::createTableSQL(Table::CacheFile);
}

const QStringList &CloudFileDB::upgradeTableSQL_19()
{
    return SessionSchema::createTableSQL(Table::CloudFile);
}
