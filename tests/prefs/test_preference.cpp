/*
 * Exercises the static Preference store against a file in a per-test environment: account prefixes
 * on keys, typed reads, copying anonymous entries to an account, and the callbacks run on an
 * account change. Because the store is static, its account and callbacks outlive a test, so both
 * are put back before each one. A further Preference::init() inside a test plays the part of a
 * restart: it re-reads the file, so the values checked after it came from disk.
 */
#include "prefs/preference.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

class TestPreference : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Callbacks are cleared before the account changes, since those left by an earlier test
        // refer to locals that no longer exist. Passing false also changes the account without
        // running callbacks.
        Preference::clearResetters();
        Preference::changeAccount(QString(), false);
    }
    void cleanup() { m_env.reset(); }

    void testPrefixRules_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("anonymous") << QString() << QStringLiteral("fontSize") << QStringLiteral("fontSize");
        QTest::newRow("account abc") << QStringLiteral("abc") << QStringLiteral("fontSize") << QStringLiteral("u:abc.fontSize");
        QTest::newRow("account 42") << QStringLiteral("42") << QStringLiteral("fontSize") << QStringLiteral("u:42.fontSize");
        // distinctID keeps its plain key under an account too, so accounts read the same entry.
        QTest::newRow("distinctID never prefixed") << QStringLiteral("42") << QStringLiteral("distinctID") << QStringLiteral("distinctID");
    }
    void testPrefixRules()
    {
        QFETCH(QString, account);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        // The two-argument form takes the account directly, while the one-argument form uses the
        // current account. Both must give the same key, hence the account change between the
        // checks.
        QCOMPARE(Preference::withPrefix(account, key), stored);
        Preference::changeAccount(account, false);
        QCOMPARE(Preference::withPrefix(key), stored);
    }

    void testFirstLaunchCreatesDistinctIdOnce()
    {
        // Returns true when it had to start afresh and false when it loaded an existing file, so
        // the second call below must return false and leave the ID alone.
        QVERIFY(Preference::init());
        const std::optional<QString> id = Preference::getString(QStringLiteral("distinctID"));
        QVERIFY(id.has_value());
        QVERIFY(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{24}$")).match(*id).hasMatch());
        QVERIFY(!Preference::init()); // next start, from disk
        QCOMPARE(Preference::getString(QStringLiteral("distinctID")), id);
    }

    void testTypedReadsSurviveReload()
    {
        Preference::init();
        QVERIFY(Preference::setBool(QStringLiteral("b"), true));
        // Too large for 32 bits, so a read that narrows the number would show.
        QVERIFY(Preference::setInt(QStringLiteral("i"), 1'700'000'000'123));
        // A whole number on purpose: it must come back from JSON as a double, not as an integer.
        QVERIFY(Preference::setDouble(QStringLiteral("d"), 3.0));
        QVERIFY(Preference::setString(QStringLiteral("s"), QStringLiteral("文字")));
        QVERIFY(Preference::setStringList(QStringLiteral("l"), {QStringLiteral("a"), QString()}));
        Preference::init(); // re-read from disk

        struct Case { const char *key; QMetaType::Type type; };
        const Case cases[] = {{"b", QMetaType::Bool}, {"i", QMetaType::LongLong}, {"d", QMetaType::Double},
                              {"s", QMetaType::QString}, {"l", QMetaType::QStringList}};
        // Each key goes through all five getters, and only the one for its stored type may answer.
        // The entry "d" holds 3.0, yet getInt() must give nothing rather than 3.
        for (const Case &c : cases) {
            const QString key = QString::fromLatin1(c.key);
            QCOMPARE(Preference::getBool(key).has_value(), c.type == QMetaType::Bool);
            QCOMPARE(Preference::getInt(key).has_value(), c.type == QMetaType::LongLong);
            QCOMPARE(Preference::getDouble(key).has_value(), c.type == QMetaType::Double);
            QCOMPARE(Preference::getString(key).has_value(), c.type == QMetaType::QString);
            QCOMPARE(Preference::getStringList(key).has_value(), c.type == QMetaType::QStringList);
            QCOMPARE(Preference::get(key).typeId(), int(c.type));
        }
        QCOMPARE(*Preference::getBool(QStringLiteral("b")), true);
        QCOMPARE(*Preference::getInt(QStringLiteral("i")), qint64(1'700'000'000'123));
        QCOMPARE(*Preference::getDouble(QStringLiteral("d")), 3.0);
        QCOMPARE(*Preference::getString(QStringLiteral("s")), QStringLiteral("文字"));
        QCOMPARE(*Preference::getStringList(QStringLiteral("l")), (QStringList{QStringLiteral("a"), QString()}));
        QVERIFY(!Preference::get(QStringLiteral("missing")).isValid());

        // The removal has to reach the file as well; otherwise the reload would bring the entry
        // back.
        QVERIFY(Preference::remove(QStringLiteral("s")));
        Preference::init();
        QVERIFY(!Preference::getString(QStringLiteral("s")).has_value());
    }

    void testReadsAndWritesFollowTheAccount()
    {
        Preference::init();
        Preference::setInt(QStringLiteral("fontSize"), 16);
        Preference::changeAccount(QStringLiteral("abc"), false);
        // Nothing is stored under u:abc.fontSize yet, and the anonymous 16 must not serve as a
        // fallback.
        QVERIFY(!Preference::getInt(QStringLiteral("fontSize")).has_value());
        Preference::setInt(QStringLiteral("fontSize"), 20);
        Preference::changeAccount(QString(), false);
        QCOMPARE(Preference::getInt(QStringLiteral("fontSize")), std::optional<qint64>(16));
    }

    void testCopyDefaultToCopiesOnlyAnonymousEntries()
    {
        Preference::init();
        // The anonymous value is false and the one for xyz is true, so the false read under abc at
        // the end shows which entry was copied.
        Preference::setBool(QStringLiteral("boolList"), false);
        Preference::changeAccount(QStringLiteral("xyz"), false);
        Preference::setBool(QStringLiteral("boolList"), true);
        Preference::changeAccount(QString(), false);
        const QString id = *Preference::getString(QStringLiteral("distinctID"));

        QVERIFY(Preference::copyDefaultTo(QStringLiteral("abc")));
        // Exactly two entries were added, read back from the file on disk.
        QFile file(m_env->filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList keys = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toObject().keys();
        keys.sort();
        // The two new keys are u:abc.boolList and the migration marker. distinctID gets no
        // prefixed copy, and the entry of xyz stays as it was.
        QCOMPARE(keys, (QStringList{QStringLiteral("boolList"), QStringLiteral("distinctID"), QStringLiteral("u:abc.boolList"),
                                    QStringLiteral("u:abc.preferences.migrated"), QStringLiteral("u:xyz.boolList")}));
        Preference::init();
        Preference::changeAccount(QStringLiteral("abc"), false);
        QCOMPARE(Preference::getBool(QStringLiteral("boolList")), std::optional<bool>(false));
        QCOMPARE(Preference::getBool(QStringLiteral("preferences.migrated")), std::optional<bool>(true));
        QCOMPARE(Preference::getString(QStringLiteral("distinctID")), std::optional<QString>(id));
    }

    void testFixesLoginedUserPreferencesRunsOncePerAccount()
    {
        Preference::init();
        Preference::setString(QStringLiteral("theme"), QStringLiteral("dark"));
        QVERIFY(Preference::fixesLoginedUserPreferences(QStringLiteral("abc")));
        Preference::setString(QStringLiteral("theme"), QStringLiteral("light")); // changed since
        // The repeated call still reports success but copies nothing: abc keeps "dark" although
        // the anonymous theme is now "light".
        QVERIFY(Preference::fixesLoginedUserPreferences(QStringLiteral("abc")));
        Preference::changeAccount(QStringLiteral("abc"), false);
        QCOMPARE(Preference::getString(QStringLiteral("theme")), std::optional<QString>(QStringLiteral("dark")));

        QFile log(m_env->filePath(QStringLiteral("pelto.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Counting the log line shows that the migration itself ran once, which the unchanged
        // theme alone would not prove.
        QCOMPARE(log.readAll().count("Migrating user preferences: abc"), 1);
    }

    void testChangeAccountResetsStoresInOrder()
    {
        Preference::init();
        QStringList calls;
        // Registered out of order on purpose: the order is the account-change order, not registration.
        Preference::setResetter(Preference::Resetter::TtsPlayerSettings, [&] { calls << QStringLiteral("tts"); });
        Preference::setResetter(Preference::Resetter::ThemeMode, [&] { calls << QStringLiteral("theme"); });
        Preference::setResetter(Preference::Resetter::NoReaderOrigin, [&] { calls << QStringLiteral("origin"); });
        Preference::setResetter(Preference::Resetter::CustomizeReaderThemeSetting, [&] { calls << QStringLiteral("custom"); });
        Preference::setResetter(Preference::Resetter::ReaderSetting, [&] { calls << QStringLiteral("reader"); });

        // With false the account changes but the callbacks stay quiet; the call further down
        // leaves the argument out and runs them.
        Preference::changeAccount(QStringLiteral("abc"), false);
        QVERIFY(calls.isEmpty());
        QCOMPARE(Preference::currentAccount(), QStringLiteral("abc"));

        Preference::changeAccount(QString());
        QCOMPARE(calls, (QStringList{QStringLiteral("origin"), QStringLiteral("reader"), QStringLiteral("custom"),
                                     QStringLiteral("theme"), QStringLiteral("tts")}));
    }

    void testDamagedFileIsSetAsideNotOverwritten()
    {
        QFile file(m_env->filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        // Closing writes out the buffered bytes before Preference opens the same path.
        file.close();
        QVERIFY(Preference::init()); // reads as a first start
        QVERIFY(QFile::exists(m_env->filePath(QStringLiteral("preferences.json.broken"))));
    }

    void testRandomStringAlphabet()
    {
        const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9]{24}$"));
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString s = Preference::randomString();
            QVERIFY(re.match(s).hasMatch());
            seen.insert(s);
        }
        // The set drops duplicates, so 50 entries mean 50 different strings. With 62 characters in
        // 24 places, a repeat would point to a generator that restarts from the same state.
        QCOMPARE(seen.size(), 50);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPreference)
#include "test_preference.moc"
