/*
 * Exercises the repair of duplicate uuids end to end on a real session database. Each test plants
 * rows that carry kOld, stores a mark of the form "table,uuid" in the preferences, either directly
 * or through markNeedFix, and then calls mayFixDuplicates. The outcome is read back from three
 * places: the rows, the mark, which is gone once a repair has finished and stays after a failed
 * one, and the lines the repair wrote to the log. The helpers work on the database currently open
 * in SessionDb, so they need the fixture that init() builds.
 */
#include "support/await_task.h"
#include "db/fix_uuid_duplicates.h"
#include "db/session_database.h"
#include "session/core_participants.h"
#include "session/session_participants.h"
#include "db/sync_state.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "support/session_db_fixture.h"
#include "util/logger.h"

#include <QFile>
#include <QTest>
#include <QUuid>

namespace {

// The uuid that plays the duplicate in nearly every test. It has a valid form, so the repair
// accepts it, and a fresh uuid can be told from it by a plain comparison.
const QString kOld = QStringLiteral("0a0a0a0a-0000-4000-8000-00000000000a");

// Returns the repair's own log entries with their prefix cut off, in the order written. Entries
// split at CR LF only, so a message with a bare line feed inside stays one entry, which the
// failure test relies on. A log file that cannot be opened gives an empty list, the same as a log
// without repair entries.
QStringList repairLog()
{
    QFile log(Logger::logFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The two prefixes differ by one space. Entries with the unspaced one come back marked
        // "lazy: ", so expected lists also pin down which of the two forms a message was logged
        // in.
        const QLatin1String plain("[DEBUG] [FixUUIDDuplicates] "), lazy("[DEBUG][FixUUIDDuplicates] ");
        if (line.startsWith(plain))
            out.append(line.mid(plain.size()));
        else if (line.startsWith(lazy))
            out.append(QStringLiteral("lazy: ") + line.mid(lazy.size()));
    }
    return out;
}

// Reads the stored mark of the current account; nullopt means that no mark is stored, which is not
// the same as an empty string.
std::optional<QString> mark()
{
    return Preference::getString(FixUUIDDuplicates::kPreferenceKey);
}

Database &db()
{
    return SessionDb::handle();
}

QVariant value(const QString &sql, const QVariantList &args = {})
{
    return db().scalar(sql, args);
}

// Inserts an article whose stamps all differ: syncStateChangedAt 11, fTagUpdatedAt 22,
// categoryUpdatedAt 33, with syncState 1. A test can therefore tell exactly which stamp a repair
// touched. The arguments take deletedAt before html while the statement binds html first, so keep
// the bound list in the order of the columns. The result is used as the row's id.
qint64 addArticle(const QString &uuid, const QString &tags, const QString &categories, int favouriteType,
                  const QVariant &deletedAt = {}, const QVariant &html = {})
{
    return db().insert(QStringLiteral("INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, "
                                      "favouriteType, createdAt, tags, categories, parsedContent, deletedAt, syncState, "
                                      "syncStateChangedAt, fTagUpdatedAt, categoryUpdatedAt) "
                                      "VALUES (?, 't', '', 'l', '', '', 0, 0, ?, 1, ?, ?, ?, ?, 1, 11, 22, 33)"),
                       {uuid, favouriteType, tags, categories, html, deletedAt});
}

// Inserts a highlight with syncState 1, so a later 2 would show that the repair marked it for
// sending.
void addMark(const QString &uuid, const QString &articleUUID)
{
    db().insert(QStringLiteral("INSERT INTO mark_note (uuid, articleUUID, note, text, style, syncState, syncStateChangedAt) "
                               "VALUES (?, ?, '', 'x', 'underline', 1, 44)"),
                {uuid, articleUUID});
}

// Turns the four tables a repair can write to into text, one line per row in rowid order. NULL is
// spelled out so that it does not compare equal to an empty string. Two equal dumps mean that no
// value in these tables changed.
QStringList dump()
{
    QStringList lines;
    for (const QString &table : {QStringLiteral("article"), QStringLiteral("mark_note"), QStringLiteral("tag"), QStringLiteral("category")}) {
        for (const Row &row : db().select(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"))) {
            QStringList values;
            for (const QVariant &v : row.values())
                values.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
            lines.append(table + u':' + values.join(u'|'));
        }
    }
    return lines;
}

// QUuid also parses a uuid in braces, which is 38 characters long; the length check limits this to
// the bare 36-character form.
bool isUUID(const QString &text)
{
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

} // namespace

class TestFixUuidDuplicates : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SessionDbFixture> m_env;

    FixUUIDDuplicates &fixer() { return *FixUUIDDuplicates::instance(); }

private Q_SLOTS:
    // Each test, and each data row, gets its own database and its own preferences, signed in as
    // alice. Row ids therefore start at 1 again, which the queries with a fixed id depend on.
    void init()
    {
        m_env = std::make_unique<SessionDbFixture>(
            SessionDbOptions{.fileName = QStringLiteral("alice.db"), .preferences = true, .account = QStringLiteral("alice")});
    }
    // SessionParticipants is shared by the whole process, so what one test registers has to be
    // cleared or the first check of testRepairRunsInTheSessionSlot could see it.
    void cleanup()
    {
        SessionParticipants::clear();
        m_env.reset();
    }

    // The kinds passed in are plural names, the stored table names are singular: "mark-notes"
    // becomes "mark_note,<uuid>". The last two rows expect the call to be ignored, so what remains
    // is the mark that was there before.
    void testMarkNeedFix_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("stored");
        const QString u = QStringLiteral("1b1b1b1b-0000-4000-8000-00000000000b");
        QTest::newRow("articles") << "articles" << u << "article," + u;
        QTest::newRow("mark-notes") << "mark-notes" << u << "mark_note," + u;
        QTest::newRow("categories") << "categories" << u << "category," + u;
        QTest::newRow("tags") << "tags" << u << "tag," + u;
        QTest::newRow("unknown kind keeps the earlier mark") << "users" << u << "tag,earlier";
        QTest::newRow("empty uuid keeps the earlier mark") << "articles" << "" << "tag,earlier";
    }
    void testMarkNeedFix()
    {
        QFETCH(QString, type);
        QFETCH(QString, uuid);
        QFETCH(QString, stored);
        // An earlier mark is planted first, so the rows show both that a valid call replaces it
        // and that an ignored call leaves it alone.
        Preference::setString(FixUUIDDuplicates::kPreferenceKey, QStringLiteral("tag,earlier"));
        fixer().markNeedFix(type, uuid);
        // There is room for one mark only: the new one takes the place of the old one and is not
        // added to it.
        QCOMPARE(mark(), stored);
        // Kept for the signed-in account only.
        Preference::changeAccount(QStringLiteral("bob"), false);
        QCOMPARE(mark(), std::nullopt);
        // Going back to alice matters for the log check below only in that the test ends in the
        // account it started with; the mark itself was read before the switch.
        Preference::changeAccount(QStringLiteral("alice"), false);
        if (stored.startsWith(QLatin1String("tag,earlier")))
            QVERIFY(repairLog().isEmpty());
        else
            QCOMPARE(repairLog(), QStringList{"添加表[" + stored.section(u',', 0, 0) + "] UUID[" + uuid + "] 冲突待修复标记"});
    }

    // Marks fall into three groups. One that does not split into exactly two non-empty parts is
    // passed over silently and kept. One with a malformed uuid is dropped with a log line, since
    // another try could not succeed. One with an unknown table name is kept, but logged.
    void testMarksThatAreNotRepaired_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("no comma") << "article" << true << QStringList();
        QTest::newRow("two commas") << "article," + kOld + ",x" << true << QStringList();
        QTest::newRow("empty uuid") << "article," << true << QStringList();
        QTest::newRow("malformed uuid") << "article,abc" << false
                                        << QStringList{"待修复的 UUID[abc] 格式不正确，放弃修复并删除修复标记"};
        // QUuid would parse this text, yet the repair has to refuse it, because the rows hold
        // uuids without braces.
        QTest::newRow("uuid in braces") << "tag,{" + kOld + "}" << false
                                        << QStringList{"待修复的 UUID[{" + kOld + "}] 格式不正确，放弃修复并删除修复标记"};
        QTest::newRow("unknown table") << "users," + kOld << true << QStringList{"未知的表名 users"};
    }
    void testMarksThatAreNotRepaired()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        QFETCH(QStringList, log);
        // kOld is put in the article's uuid, tags and categories as well as in a tag row, so a
        // repair that ran by mistake on any of them would show up in the dump.
        addArticle(kOld, kOld, kOld, 0);
        db().execute(QStringLiteral("INSERT INTO tag (uuid, name) VALUES (?, 'x')"), {kOld});
        const QStringList before = dump();
        Preference::setString(FixUUIDDuplicates::kPreferenceKey, stored);
        fixer().mayFixDuplicates();
        QCOMPARE(mark(), kept ? std::optional(stored) : std::nullopt);
        QCOMPARE(repairLog(), log);
        QCOMPARE(dump(), before);
    }

    // Tags and categories are repaired in the same manner, so one test body serves both; the
    // columns name the table, the list column in article, the stamp that goes with it and the noun
    // used in the log.
    void testListRepair_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("noun");
        QTest::newRow("tag") << "tag" << "tags" << "fTagUpdatedAt" << "标签";
        QTest::newRow("category") << "category" << "categories" << "categoryUpdatedAt" << "分类";
    }
    // Renames the tag or category and follows the new uuid into the articles that list it. Four
    // articles cover the cases: deleted, not favourited, favourited, and one that does not list
    // the uuid at all.
    void testListRepair()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, stamp);
        QFETCH(QString, noun);
        const bool isTag = table == QLatin1String("tag");
        if (isTag)
            db().execute(QStringLiteral("INSERT INTO tag (uuid, name, syncState) VALUES (?, 'T', 2)"), {kOld});
        else
            db().execute(QStringLiteral("INSERT INTO category (uuid, name, count, sortIndex, color, syncState) VALUES (?, 'C', 1, 0, 0, 2)"), {kOld});
        // The old uuid sits between two other entries of a space-separated list, so the check also
        // proves that its neighbours and the spaces survive the replacement.
        const QString listed = QStringLiteral("aaa ") + kOld + QStringLiteral(" bbb");
        // In the category run the tags column holds "keep", which lets the test prove further down
        // that a category repair does not write to tags.
        const auto add = [&](int favouriteType, const QVariant &deletedAt) {
            return isTag ? addArticle(QString(), listed, listed, favouriteType, deletedAt)
                         : addArticle(QString(), QStringLiteral("keep"), listed, favouriteType, deletedAt);
        };
        const qint64 deleted = add(0, 5);
        const qint64 notFavourited = add(-1, {});
        const qint64 favourited = add(1, {});
        const qint64 unrelated = addArticle(QString(), QStringLiteral("zzz"), QStringLiteral("zzz"), 0);
        m_env->advance(1000);
        Preference::setString(FixUUIDDuplicates::kPreferenceKey, table + u',' + kOld);

        fixer().mayFixDuplicates();

        QCOMPARE(mark(), std::nullopt);
        // The table holds a single row, so no condition is needed to find it; its uuid is the one
        // thing the test cannot know beforehand.
        const QString fresh = value(QStringLiteral("SELECT uuid FROM ") + table).toString();
        QVERIFY(isUUID(fresh));
        QVERIFY(fresh != kOld);
        const QString rewritten = QStringLiteral("aaa ") + fresh + QStringLiteral(" bbb");
        const auto col = [&](qint64 id, const QString &c) {
            return value(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM article WHERE id = ?"), {id});
        };
        // A deleted article keeps even the old uuid in its list, and its sync state stays at 1.
        QCOMPARE(col(deleted, column).toString(), listed);
        QCOMPARE(col(deleted, QStringLiteral("syncState")).toInt(), 1);
        // An article that is not favourited gets the new list, but none of its stamps move:
        // syncState stays 1, syncStateChangedAt 11, and the list's own stamp 22 or 33. The change
        // stays local.
        QCOMPARE(col(notFavourited, column).toString(), rewritten);
        QCOMPARE(col(notFavourited, QStringLiteral("syncState")).toInt(), 1);
        QCOMPARE(col(notFavourited, QStringLiteral("syncStateChangedAt")).toLongLong(), 11);
        QCOMPARE(col(notFavourited, stamp).toLongLong(), isTag ? 22 : 33);
        QCOMPARE(col(favourited, column).toString(), rewritten);
        // A favourited article is marked for sending: syncState goes from 1 to 2, and both stamps
        // take the current time of the fixture's clock.
        QCOMPARE(col(favourited, QStringLiteral("syncState")).toInt(), 2);
        QCOMPARE(col(favourited, QStringLiteral("syncStateChangedAt")).toLongLong(), m_env->now());
        QCOMPARE(col(favourited, stamp).toLongLong(), m_env->now());
        if (!isTag)
            QCOMPARE(col(favourited, QStringLiteral("tags")).toString(), QStringLiteral("keep"));
        QCOMPARE(col(unrelated, column).toString(), QStringLiteral("zzz"));
        // The repair only marks rows; it does not ask for a sync itself.
        QCOMPARE(m_env->syncRequests, 0);

        const QString now = QString::number(m_env->now());
        // The whole log is compared, so order counts: the table is renamed first, then the
        // articles follow by id. The unrelated article leaves no line. The braces at the end of
        // the "lazy" lines list the extra fields written, and are empty for the article that is
        // not favourited.
        QCOMPARE(repairLog(), (QStringList{
            "== 准备修复表[" + table + "] UUID[" + kOld + "] 冲突 ==",
            "表[" + table + "]修复结果：" + kOld + " => " + fresh + ", 修复 1 条记录（有且只有 1 条）",
            "文章[" + QString::number(deleted) + "]已删除，不需要更新" + noun + " UUID",
            "lazy: 更新文章[" + QString::number(notFavourited) + "]的" + noun + " UUID，" + noun + "字符串变化：[" + listed + "] => ["
                + rewritten + "]，其它字段更新：{}",
            "lazy: 更新文章[" + QString::number(favourited) + "]的" + noun + " UUID，" + noun + "字符串变化：[" + listed + "] => ["
                + rewritten + "]，其它字段更新：{" + stamp + ": " + now + ", syncState: 2, syncStateChangedAt: " + now + "}",
            "== 修复完成，移除待修复标记 ==",
        }));
    }

    void testMarkNoteRepairRewritesTheHighlight()
    {
        const QString articleUUID = uuidGenerator();
        const QString other = uuidGenerator();
        // Two highlights share the text, and only the one with the old id may change; the other
        // guards against a replacement that reaches too far.
        const QString html = QStringLiteral("<p><plmark plm-id=\"%1\">a</plmark> <plmark plm-id=\"%2\">b</plmark></p>").arg(kOld, other);
        const QString otherHtml = QStringLiteral("<p><plmark plm-id=\"%1\">copy</plmark></p>").arg(kOld);
        const qint64 article = addArticle(articleUUID, {}, {}, 0, {}, html);
        // A second row with the same article uuid keeps its own content.
        const qint64 twin = addArticle(articleUUID, {}, {}, 0, {}, otherHtml);
        // Shares the article uuid but is deleted, so its text must keep the old id.
        const qint64 deletedTwin = addArticle(articleUUID, {}, {}, 0, 9, otherHtml);
        addMark(kOld, articleUUID);
        addMark(other, articleUUID);
        m_env->advance(500);
        fixer().markNeedFix(QStringLiteral("mark-notes"), kOld);
        // Marking may have asked for a sync; the counter is set back so that the check below
        // measures the repair alone.
        m_env->syncRequests = 0;

        fixer().mayFixDuplicates();

        QCOMPARE(mark(), std::nullopt);
        const QString fresh = value(QStringLiteral("SELECT uuid FROM mark_note WHERE id = 1")).toString();
        QVERIFY(isUUID(fresh) && fresh != kOld);
        QCOMPARE(value(QStringLiteral("SELECT uuid FROM mark_note WHERE id = 2")).toString(), other);
        QCOMPARE(value(QStringLiteral("SELECT syncState FROM mark_note WHERE id = 1")).toInt(), 1);
        const auto col = [&](qint64 id, const char *c) {
            return value(QStringLiteral("SELECT %1 FROM article WHERE id = ?").arg(QLatin1String(c)), {id});
        };
        // The expected text is each row's own text with the id replaced. Writing the first row's
        // result to every row with this article uuid would fail at the twin.
        QCOMPARE(col(article, "parsedContent").toString(), QString(html).replace(kOld, fresh));
        QCOMPARE(col(twin, "parsedContent").toString(), QString(otherHtml).replace(kOld, fresh));
        QCOMPARE(col(deletedTwin, "parsedContent").toString(), otherHtml);
        // Unlike the highlight row itself, which keeps syncState 1, both live articles count as
        // edited now and are marked for sending.
        for (qint64 id : {article, twin}) {
            QCOMPARE(col(id, "editedAt").toLongLong(), m_env->now());
            QCOMPARE(col(id, "syncState").toInt(), 2);
            QCOMPARE(col(id, "syncStateChangedAt").toLongLong(), m_env->now());
        }
        QCOMPARE(col(deletedTwin, "syncState").toInt(), 1);
        QCOMPARE(m_env->syncRequests, 0);
        const QStringList log = repairLog();
        QVERIFY(log.contains("查询到冲突的标注 UUID[" + kOld + "] 以及关联的文章[" + articleUUID + "]"));
        QVERIFY(log.contains("表[mark_note]修复结果：" + kOld + " => " + fresh + ", 修复 1 条记录（有且只有 1 条）"));
        const QString now = QString::number(m_env->now());
        QVERIFY(log.contains("lazy: 更新关联文章[" + articleUUID + "]相关字段：{parsedContent 是否有更新：true, editedAt: " + now
                             + ", syncState: 2, syncStateChangedAt: " + now + "}"));
        QVERIFY(log.contains("关联的文章[" + articleUUID + "]已删除，不需要更新文章内容中的标注 UUID"));
    }

    // Here there is little or nothing to rewrite. Both cases count as finished, so the mark is
    // removed and the repair does not come back to it at the next start.
    void testMarkNoteRepairEdges_data()
    {
        QTest::addColumn<bool>("markExists");
        QTest::addColumn<bool>("articleExists");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("no such mark") << false << false << "未查询到冲突的标注 UUID";
        QTest::newRow("article missing") << true << false << "关联的文章[%1]未找到，不需要更新文章内容中的标注 UUID";
    }
    void testMarkNoteRepairEdges()
    {
        QFETCH(bool, markExists);
        QFETCH(bool, articleExists);
        QFETCH(QString, logLine);
        const QString articleUUID = uuidGenerator();
        if (markExists)
            addMark(kOld, articleUUID);
        if (articleExists)
            addArticle(articleUUID, {}, {}, 0);
        fixer().markNeedFix(QStringLiteral("mark-notes"), kOld);
        fixer().mayFixDuplicates();
        QCOMPARE(mark(), std::nullopt);
        // Only one of the two messages names the article, and its uuid is made during the test, so
        // it is filled in here.
        QVERIFY(repairLog().contains(logLine.contains(QLatin1String("%1")) ? logLine.arg(articleUUID) : logLine));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM mark_note WHERE uuid = ?"), {kOld}).toInt(), 0);
    }

    // Renaming an article must take its highlights along, or they would point at a uuid that no
    // row has. Two highlights belong to the renamed article and one to another, which gives the
    // expected counts 2 and 1.
    void testArticleRepairMovesItsMarkNotes()
    {
        const qint64 article = addArticle(kOld, {}, {}, 0);
        const qint64 other = addArticle(uuidGenerator(), {}, {}, 0);
        addMark(uuidGenerator(), kOld);
        addMark(uuidGenerator(), kOld);
        const QString otherUUID = value(QStringLiteral("SELECT uuid FROM article WHERE id = ?"), {other}).toString();
        addMark(uuidGenerator(), otherUUID);
        fixer().markNeedFix(QStringLiteral("articles"), kOld);

        fixer().mayFixDuplicates();

        QCOMPARE(mark(), std::nullopt);
        const QString fresh = value(QStringLiteral("SELECT uuid FROM article WHERE id = ?"), {article}).toString();
        QVERIFY(isUUID(fresh) && fresh != kOld);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM mark_note WHERE articleUUID = ?"), {fresh}).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM mark_note WHERE articleUUID = ?"), {otherUUID}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT syncState FROM article WHERE id = ?"), {article}).toInt(), 1);
        // Neither the article nor its highlights are marked for sending: every syncState is still
        // the 1 they were inserted with.
        QCOMPARE(value(QStringLiteral("SELECT group_concat(syncState) FROM mark_note")).toString(), QStringLiteral("1,1,1"));
        QVERIFY(repairLog().contains("表[article]修复结果：" + kOld + " => " + fresh + ", 修复 1 条记录（应该只有 1 条）"));
        QVERIFY(repairLog().contains(QStringLiteral("关联表[mark_note]修复结果：修复 2 条记录")));
    }

    void testFailingRepairChangesNothingAndKeepsTheMark_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closed database") << "closed";
        QTest::newRow("article write fails after the tag was renamed") << "trigger";
    }
    void testFailingRepairChangesNothingAndKeepsTheMark()
    {
        QFETCH(QString, how);
        db().execute(QStringLiteral("INSERT INTO tag (uuid, name) VALUES (?, 'T')"), {kOld});
        addArticle(QString(), kOld, {}, 0);
        // RAISE(FAIL) stops the statement but undoes nothing that came before it, so the tag's new
        // uuid disappears only if the repair rolls back its own transaction.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF tags ON article BEGIN SELECT RAISE(FAIL, 'refused'); END"));
        const QStringList before = dump();
        fixer().markNeedFix(QStringLiteral("tags"), kOld);
        if (how == QLatin1String("closed"))
            SessionDb::close();

        fixer().mayFixDuplicates();

        QCOMPARE(mark(), QStringLiteral("tag,") + kOld);
        // The error text follows on a second line within the same log entry.
        QVERIFY(repairLog().last().startsWith(QStringLiteral("== 修复失败，保留标记以便下次继续尝试 ==\n\t错误：")));
        // In the closed case the file has to be opened again before its rows can be compared.
        if (!SessionDb::isOpen())
            SessionDb::initDatabase(m_env->filePath(QStringLiteral("alice.db")));
        QCOMPARE(dump(), before);
    }

    // Checks the wiring: the repair is registered for opening a session and not for logging in,
    // and running that slot does the same work as calling mayFixDuplicates directly.
    void testRepairRunsInTheSessionSlot()
    {
        QVERIFY(!SessionParticipants::has(SessionPhase::Open, SessionSlot::UuidRepair));
        CoreParticipants::registerUuidRepair();
        QVERIFY(SessionParticipants::has(SessionPhase::Open, SessionSlot::UuidRepair));
        QVERIFY(!SessionParticipants::has(SessionPhase::Login, SessionSlot::UuidRepair));
        addArticle(kOld, {}, {}, 0);
        fixer().markNeedFix(QStringLiteral("articles"), kOld);
        // The slot hands back a task, and the results may be read only after it has been waited
        // for.
        awaitTask(SessionParticipants::run(SessionPhase::Open, SessionSlot::UuidRepair, {QStringLiteral("alice"), false, {}}));
        QCOMPARE(mark(), std::nullopt);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM article WHERE uuid = ?"), {kOld}).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFixUuidDuplicates)
#include "test_fix_uuid_duplicates.moc"
