/*
 * Starts the program's storage code on files it could not have written itself and checks that
 * readable parts are used while the rest is set aside or kept. The preference tests write raw
 * bytes, call Preference::init and then read the file directly; init returns true when it took the
 * start for a fresh one. Another test goes through the whole application start twice with a
 * preference file that cannot be read. The last one migrates damaged cache indexes and looks up
 * which images arrived.
 */
#include "shell/app_entry.h"
#include "shell/lanternquill_app.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "store/file_cache/file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/file_cache/json_cache_info_repository.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "store/startup/font_downloader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <QCoroTask>

#include <cmath>
#include <limits>

#include <unistd.h>

namespace {

// Reads the file itself instead of asking Preference, so the tests see what is on disk. A missing
// or malformed file gives an empty object, which makes the comparison fail.
QJsonObject storedEntries(const QString &path)
{
    return QJsonDocument::fromJson(readFileBytes(path)).object().value(QStringLiteral("entries")).toObject();
}

// Everything the screen says, wherever its labels sit.
QString visibleText(QWidget *root)
{
    // The root is asked separately because findChildren returns descendants and not the widget it
    // is called on.
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(root))
        texts.append(label->text());
    for (QLabel *label : root->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(u'\n');
}

// The id also appears in the url and the file name, so index entry, image and table row can be
// matched by one number.
QJsonObject cacheEntry(int id)
{
    return QJsonObject{{QStringLiteral("_id"), id},
                       {QStringLiteral("url"), QStringLiteral("https://old.example/%1").arg(id)},
                       {QStringLiteral("relativePath"), QStringLiteral("%1.png").arg(id)},
                       {QStringLiteral("validTill"), 1},
                       {QStringLiteral("touched"), 1}};
}

// Compact output has no white space and QJsonObject keeps its keys sorted, so the byte positions
// at which the index rows are cut stay the same.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// Files that are there but not as this build would write them: another format, another
// type, a folder in place of a file, an index cut short.
class TestOtherShapeFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    QString prefsPath() const { return m_env->filePath(QStringLiteral("preferences.json")); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
    }
    void cleanup()
    {
        // The database is closed before the environment with its folder goes away.
        SessionDb::close();
        SessionParticipants::clear();
        m_env.reset();
    }

    void testPreferenceFileOfAnotherShapeIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("a newer format") << QByteArray(R"({"format":2,"entries":{"distinctID":{"text":"x"}}})");
        QTest::newRow("entries as a list") << QByteArray(R"({"format":1,"entries":[]})");
        QTest::newRow("no format") << QByteArray(R"({"entries":{"a":{"bool":true}}})");
        QTest::newRow("not an object") << QByteArray(R"([1,2,3])");
        // Even an empty file is set aside rather than silently replaced.
        QTest::newRow("emptied") << QByteArray();
    }
    void testPreferenceFileOfAnotherShapeIsSetAside()
    {
        QFETCH(QByteArray, contents);
        // The plain .broken name is already taken, so the new file has to go to .broken.1 and
        // leave the earlier one as it was.
        writeFileBytes(prefsPath() + QStringLiteral(".broken"), "set aside by an earlier start");
        writeFileBytes(prefsPath(), contents);
        QVERIFY(Preference::init()); // nothing of ours could be read: a fresh start
        QCOMPARE(readFileBytes(prefsPath() + QStringLiteral(".broken")), QByteArray("set aside by an earlier start"));
        QCOMPARE(readFileBytes(prefsPath() + QStringLiteral(".broken.1")), contents);
        // A fresh start writes a new, readable file with an id in it.
        QVERIFY(storedEntries(prefsPath()).contains(Preference::kDistinctID));
    }

    void testEntriesOfAnUnknownTypeAreKeptAsTheyWere()
    {
        const QJsonObject future{{QStringLiteral("date"), QStringLiteral("2031-05-01")}};
        // The value is a bare JSON number, which is not the form this build accepts for an int
        // entry, although it knows the type's name.
        const QJsonObject wrongType{{QStringLiteral("int"), 12}};
        writeFileBytes(prefsPath(), compact({{QStringLiteral("format"), 1},
                                        {QStringLiteral("entries"), QJsonObject{{QStringLiteral("distinctID"), QJsonObject{{QStringLiteral("string"), QStringLiteral("abc")}}},
                                                                                {QStringLiteral("reminder"), future},
                                                                                {QStringLiteral("count"), wrongType}}}}));
        // Not a fresh start, because distinctID could be read next to the two entries that could
        // not.
        QVERIFY(!Preference::init());
        QVERIFY(!Preference::get(QStringLiteral("reminder")).isValid());
        // Writing an unrelated key stores the file again, which is the moment when entries that
        // were not understood could get lost.
        QVERIFY(Preference::setBool(QStringLiteral("other"), true));
        QCOMPARE(storedEntries(prefsPath()).value(QStringLiteral("reminder")).toObject(), future);
        QCOMPARE(storedEntries(prefsPath()).value(QStringLiteral("count")).toObject(), wrongType);

        // A value written under the key replaces what was kept.
        QVERIFY(Preference::setInt(QStringLiteral("count"), 3));
        // Loads the file again, so the checks below see what was stored and not just what was in
        // memory.
        Preference::init();
        QCOMPARE(Preference::getInt(QStringLiteral("count")), std::optional<qint64>(3));
        QCOMPARE(storedEntries(prefsPath()).value(QStringLiteral("reminder")).toObject(), future);
    }

    void testDoubleThatIsNotFiniteIsRefused_data()
    {
        QTest::addColumn<double>("value");
        // JSON has no notation for infinity or NaN, so such a value could not be read back after a
        // restart.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void testDoubleThatIsNotFiniteIsRefused()
    {
        QFETCH(double, value);
        Preference::init();
        QVERIFY(Preference::setDouble(QStringLiteral("d"), 1.5));
        QVERIFY(!Preference::setDouble(QStringLiteral("d"), value));
        // The earlier 1.5 must survive the refused write, first in memory and then, after init, on
        // disk.
        QCOMPARE(Preference::getDouble(QStringLiteral("d")), std::optional<double>(1.5));
        Preference::init();
        QCOMPARE(Preference::getDouble(QStringLiteral("d")), std::optional<double>(1.5));
    }

    // Taken for a first start, it would add a welcome article at every start and keep nothing.
    void testUnreadablePreferenceFileStopsTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << u"folder"_qs;
        QTest::newRow("a link to itself") << u"loop"_qs;
        QTest::newRow("no read permission") << u"mode 0000"_qs;
    }
    void testUnreadablePreferenceFileStopsTheStart()
    {
        // In all three kinds something exists at the path but cannot be read as a file: a folder
        // is no file, a link to itself never resolves, and mode 0000 shuts out the owner too.
        QFETCH(QString, kind);
        if (kind == u"mode 0000" && ::geteuid() == 0)
            QSKIP("root reads any file");
        installStandInAppFont(m_env->dataDir());
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(prefsPath()));
        else if (kind == u"loop")
            QVERIFY(QFile::link(prefsPath(), prefsPath()));
        else {
            writeFileBytes(prefsPath(), R"({"format":1,"entries":{}})");
            QVERIFY(QFile::setPermissions(prefsPath(), {}));
        }
        // Starts twice, because a first start that quietly replaced the file would be noticed by
        // the second one going through.
        for (int start = 0; start < 2; ++start) {
            std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
            // The start must end in a widget other than LanternQuillAPP2, with the path of the
            // unreadable file among its labels.
            QVERIFY(!qobject_cast<LanternQuillAPP2 *>(root.get()));
            QVERIFY2(visibleText(root.get()).contains(QDir::toNativeSeparators(prefsPath())), qPrintable(visibleText(root.get())));
            SessionDb::close();
            SessionParticipants::clear();
        }
        QVERIFY(!QFile::exists(m_env->filePath(QStringLiteral("pelto.db.db")))); // no first launch was counted
    }

    void testOldCacheIndexKeepsWhatItCanRead_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QList<int>>("moved");
        const QByteArray one = compact(cacheEntry(1));
        const QByteArray three = compact(cacheEntry(3));
        // The second entry has no url. The entries before and after it must still be moved, hence
        // 1 and 3.
        QTest::newRow("bad entry in the middle")
            << ("[" + one + R"(,{"_id":2,"relativePath":"2.png","validTill":1,"touched":1},)" + three + "]") << QList<int>{1, 3};
        // The third entry breaks off after 25 bytes, right behind the quote that opens its
        // relativePath value. The two complete entries before it count.
        QTest::newRow("index cut short") << ("[" + one + "," + compact(cacheEntry(2)) + "," + three.left(25)) << QList<int>{1, 2};
        // The cut falls inside a text holding braces.
        QTest::newRow("cut inside a text") << ("[" + one + "," + compact(cacheEntry(2)).left(26) + "}{") << QList<int>{1};
    }
    void testOldCacheIndexKeepsWhatItCanRead()
    {
        QFETCH(QByteArray, index);
        QFETCH(QList<int>, moved);
        FileCacheFixture fixture;
        writeFileBytes(JsonCacheInfoRepository::defaultPath(), index);
        // All three images exist, so an id missing from the result is due to the index and not to
        // a missing file.
        for (int id = 1; id <= 3; ++id)
            writeFileBytes(QDir(IOFileSystem::defaultFolder()).filePath(QStringLiteral("%1.png").arg(id)), "image");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Thrown when reading the file containing cache info")));
        QCoro::waitFor(FileCacheStore::instance()->migrateCacheData());
        QList<int> found;
        for (int id = 1; id <= 3; ++id) {
            if (CacheFileDB::getOneByLink(QStringLiteral("https://old.example/%1").arg(id)))
                found.append(id);
        }
        // The ids were collected in rising order, so the lists can be compared directly.
        QCOMPARE(found, moved);
    }
};

// The start builds widgets, so this needs a full QApplication.
QTEST_MAIN(TestOtherShapeFiles)
#include "test_other_shape_files.moc"
