/*
 * Raises a database from an older schema version by walking a ladder of steps in ascending order
 * and running those that lie above the old version and not above the new one. A step executes
 * lists of SQL statements and, where existing rows need new content, functions that rewrite them,
 * all inside transactions. Preference writes collect in a static list meanwhile and are carried
 * out after the last step. A failure is logged, posted as a notice and thrown on as a DbError with
 * the user's text.
 */
#include "db/migration.h"

#include "db/category_recount.h"
#include "sql/database.h"
#include "db/reader_theme_db.h"
#include "notices/session_notices.h"
#include "db/upgrade_table_sql.h"
#include "html/trim_useless_tag_and_attr.h"
#include "model/article_title.h"
#include "model/reader_theme.h"
#include "model/record_decode.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "prefs/reader_theme_settings.h"
#include "util/logger.h"
#include "util/pinyin.h"
#include "util/search_text.h"

#include <sqlite3.h>

#include <initializer_list>
#include <limits>

namespace {

// Takes pointers so that the static statement lists are not copied. Lists and statements run in
// the order given, and an exception from one ends the run, leaving the rollback to the transaction
// around it.
void runAll(Database &db, std::initializer_list<const QStringList *> lists)
{
    for (const QStringList *list : lists) {
        for (const QString &statement : *list)
            db.execute(statement);
    }
}

// One step, one transaction; inside the open it becomes a savepoint of the open's.
template<typename F>
void inTransaction(Database &db, F &&work)
{
    db.transaction([&](Database &tx) { work(tx); });
}

void cleanUpContent(Database &db)
{
    // The whole result is read before the first UPDATE, so no row is changed while it is still
    // being selected.
    const QList<Row> rows = db.select(QStringLiteral("SELECT id, parsedContent FROM article"));
    if (rows.isEmpty()) {
        Logger::d(QStringLiteral("no rows"));
        return;
    }
    for (const Row &row : rows) {
        // An article without a body keeps its NULL instead of getting a text made from nothing.
        if (row.isNull(QStringLiteral("parsedContent")))
            continue;
        db.execute(QStringLiteral("UPDATE article SET parsedContent = ? WHERE id = ?"),
                   {trimUselessTagAndAttr(row.toText(QStringLiteral("parsedContent"))), row.value(QStringLiteral("id"))});
    }
}

void fillContextText(Database &db)
{
    for (const Row &row : db.select(QStringLiteral("SELECT id, parsedContent FROM article"))) {
        if (row.isNull(QStringLiteral("parsedContent")))
            continue;
        db.execute(QStringLiteral("UPDATE article SET contextText = ? WHERE id = ?"),
                   {Search::getInnerTextFromHTMLCode(row.toText(QStringLiteral("parsedContent"))), row.value(QStringLiteral("id"))});
    }
}

// Preference writes of the ladder wait until every step has succeeded: a failed upgrade rolls
// the database back, and the preferences must not point into what was rolled back.
QList<std::pair<QString, QString>> &deferredPreferenceStrings()
{
    // The steps are plain function pointers without a result, so this shared list is how one hands
    // a write to upgrade. It serves one upgrade at a time.
    static QList<std::pair<QString, QString>> writes;
    return writes;
}

// The single reader colour setting of earlier releases becomes the first light theme, selected
// once the whole ladder has succeeded.
void createDefaultLightTheme(Database &db)
{
    // The theme is inserted through the step's own database, so it disappears again if a later
    // step fails; its uuid waits in the list for the same reason.
    const QString uuid = ReaderThemeDB::createDefaultFromPreferences(db);
    deferredPreferenceStrings().append({ReaderThemeSettings::kLightThemeUUIDKey, uuid});
}

void giveArticlesUUIDs(Database &db)
{
    const QList<Row> rows = db.select(QStringLiteral("SELECT id FROM article WHERE uuid = ?"), {QString()});
    Logger::d(QStringLiteral("共 %1 条文章需要生成 UUID").arg(rows.size()));
    int generated = 0;
    for (const Row &row : rows) {
        // Only an UPDATE that changed exactly one row counts, so the two logged numbers differ if
        // a row was missed.
        if (db.execute(QStringLiteral("UPDATE article SET uuid = ? WHERE id = ?"), {uuidGenerator(), row.value(QStringLiteral("id"))}) == 1)
            ++generated;
    }
    Logger::d(QStringLiteral("共 %1 条已生成 UUID").arg(generated));
}

// Pages of 20 in the table's natural (rowid) order. Each page starts after the last id seen
// rather than at an offset: an offset walks every earlier row again, which made this step
// quadratic in the number of articles.
void fillTitlePinyin(Database &db)
{
    constexpr int kPageSize = 20;
    // Starting at the smallest 64-bit value lets the first page begin with the lowest id in
    // practice, negative ones included.
    qint64 lastID = std::numeric_limits<qint64>::min();
    for (;;) {
        const QList<Row> page = db.select(
            QStringLiteral("SELECT id, title, useCustomTitle, customTitle FROM article WHERE id > ? ORDER BY id LIMIT ?"),
            {lastID, kPageSize});
        // last() must not be called on an empty list, and the page after the final full one can be
        // empty.
        if (!page.isEmpty())
            lastID = RowDecode::requiredInt(page.last(), QStringLiteral("id"));
        for (const Row &row : page) {
            ArticleTitle title;
            // The custom title columns are selected as well because the effective title is worked
            // out from them and the plain title together.
            title.decodeArticleTitleFromJSON(row);
            db.execute(QStringLiteral("UPDATE article SET titlePinyin = ? WHERE id = ?"),
                       {tryGetPinYin(title.effectiveTitle()), row.value(QStringLiteral("id"))});
        }
        // A short page is the last. 45 articles come as 20, 20 and 5; 40 come as 20, 20 and an
        // empty page that ends the loop.
        if (page.size() < kPageSize)
            return;
    }
}

// One rung of the ladder: reaches is the schema version the file has after run. As run is a plain
// function pointer, its lambda can't capture anything.
struct UpgradeStep {
    int reaches;
    QString logLine;
    void (*run)(Database &db);
};

const QList<UpgradeStep> &ladder()
{
    // upgrade takes the steps as they stand, so they must stay sorted by reaches. The numbers may
    // have gaps: the step after 10 reaches 12.
    static const QList<UpgradeStep> steps{
        {2, QStringLiteral("升级数据库 1 => 2"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ArticleDB::upgradeTableSQL_2()}); }); }},
        {3, QStringLiteral("升级数据库 2 => 3"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ClipboardHistoryDB::createTableSQL()}); }); }},
        {4, QStringLiteral("升级数据库 3 => 4"), [](Database &db) { inTransaction(db, cleanUpContent); }},
        {5, QStringLiteral("升级数据库 4 => 5"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ArticleDB::upgradeTableSQL_5()}); }); }},
        {6, QStringLiteral("升级数据库 5 => 6"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 runAll(tx, {&CategoryDB::upgradeTableSQL_6(), &TagDB::upgradeTableSQL_6(), &ArticleDB::upgradeTableSQL_6()});
             });
         }},
        {7, QStringLiteral("升级数据库 6 => 7，修复分类统计"),
         [](Database &db) { inTransaction(db, [](Database &tx) { reCalcCategoriesCount(tx, CategoryRecount::UpgradeStep7); }); }},
        {8, QStringLiteral("升级数据库 7 => 8，升级同步功能"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 runAll(tx, {&CategoryDB::upgradeTableSQL_8(), &TagDB::upgradeTableSQL_8(), &ArticleDB::upgradeTableSQL_8(),
                             &SyncStateDB::upgradeTableSQL_8()});
             });
         }},
        {9, QStringLiteral("升级数据库 8 => 9，升级搜索功能"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 // The statements come first because fillContextText writes contextText, which has
                 // to exist by then.
                 runAll(tx, {&SearchHistoryDB::upgradeTableSQL_9(), &ArticleDB::upgradeTableSQL_9()});
                 fillContextText(tx);
             });
         }},
        {10, QStringLiteral("升级数据库 9 => 10，升级阅读器功能"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 // reader_theme has to exist before the default theme is inserted into it.
                 runAll(tx, {&ReaderThemeDB::upgradeTableSQL_10()});
                 createDefaultLightTheme(tx);
             });
         }},
        {12, QStringLiteral("升级数据库 10 => 12，修复主题重复同步的问题"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&SyncStateDB::upgradeTableSQL_12()}); }); }},
        {13, QStringLiteral("升级数据库 12 => 13，添加 Article.editedAt 字段，新增 mark_note 表"),
         [](Database &db) {
             // This step uses three transactions in sequence. They are savepoints of the open's
             // transaction, so a failure in the last still takes the first two back with it.
             inTransaction(db, [](Database &tx) {
                 giveArticlesUUIDs(tx);
                 runAll(tx, {&ArticleDB::upgradeTableSQL_13()});
             });
             inTransaction(db, [](Database &tx) { runAll(tx, {&MarkNoteDB::upgradeTableSQL_13()}); });
             inTransaction(db, [](Database &tx) { runAll(tx, {&SyncStateDB::upgradeTableSQL_13()}); });
         }},
        {14, QStringLiteral("升级数据库 13 => 14，添加文章手写摘要功能"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ArticleDB::upgradeTableSQL_14()}); }); }},
        {15, QStringLiteral("升级数据库 14 => 15，添加提示记录"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&MessageTipDB::upgradeTableSQL_15()}); }); }},
        {16, QStringLiteral("升级数据库 15 => 16，添加标题拼音索引"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 // titlePinyin must be in place before fillTitlePinyin writes it.
                 runAll(tx, {&ArticleDB::upgradeTableSQL_16()});
                 fillTitlePinyin(tx);
                 reCalcCategoriesCount(tx, CategoryRecount::UpgradeStep16);
             });
         }},
        {17, QStringLiteral("升级数据库 16 => 17，添加稍后读模块"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ArticleDB::upgradeTableSQL_17()}); }); }},
        {18, QStringLiteral("升级数据库 17 => 18，历史删除后不再出现；修复阅读历史同步"),
         [](Database &db) { inTransaction(db, [](Database &tx) { runAll(tx, {&ArticleDB::upgradeTableSQL_18()}); }); }},
        {19, QStringLiteral("升级数据库 18 => 19，升级图片缓存为永久存储"),
         [](Database &db) {
             inTransaction(db, [](Database &tx) {
                 runAll(tx, {&CacheFileDB::upgradeTableSQL_19(), &CloudFileDB::upgradeTableSQL_19()});
             });
         }},
    };
    return steps;
}

} // namespace

void SessionSchema::upgrade(Database &db, int oldVersion, int newVersion)
{
    // A failed upgrade leaves its entries in the static list; they must not be carried out by the
    // next attempt.
    deferredPreferenceStrings().clear();
    try {
        for (const UpgradeStep &step : ladder()) {
            // From 9 to 19, the steps up to 9 are skipped and 10, 12 and the rest run. A file at
            // 11 would begin with the step that reaches 12.
            if (oldVersion >= step.reaches || step.reaches > newVersion)
                continue;
            Logger::d(step.logLine);
            step.run(db);
        }
        // exchange empties the static list before the first write, so nothing stays behind even if
        // a write throws.
        for (const auto &[key, value] : std::exchange(deferredPreferenceStrings(), {}))
            Preference::setString(key, value);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        // The error is appended with + rather than arg, so a percent sign in it is not taken for a
        // placeholder.
        Logger::d(QStringLiteral("Error on upgrading database from %1 to %2: ").arg(oldVersion).arg(newVersion) + error);
        const QString message = upgradeFailedMessage(oldVersion, newVersion, error);
        SessionNotices::instance()->post(message);
        // Whoever ends up showing the failed open (the start-up screen) shows this text, not
        // SQLite's bare message.
        const auto *dbError = dynamic_cast<const DbError *>(&e);
        // A DbError keeps its SQLite code for whoever handles the failed open; any other exception
        // has none and is reported as SQLITE_ERROR.
        throw DbError(dbError ? dbError->code() : SQLITE_ERROR, message);
    }
}

QString SessionSchema::upgradeFailedMessage(int oldVersion, int newVersion, const QString &error)
{
    // Each arg call fills the lowest placeholder still in the text. The error goes in last, so a
    // "%1" inside it is not replaced by a version number.
    return QStringLiteral("数据库升级失败（版本 %1 → %2），数据已原样保留，下次启动时会再次尝试。错误：%3")
        .arg(oldVersion)
        .arg(newVersion)
        .arg(error);
}
