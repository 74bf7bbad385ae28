/*
 * Tests the per-account set of sites whose articles open as web pages instead of in the reader. A
 * link is reduced to an Origin of scheme, host and port; NoReaderOrigin keeps these and stores
 * them as a JSON list under the preference noReaderOrigin. The tests go from parsing and text form
 * through adding, removing and looking up to damaged data and account changes. Preferences and the
 * set are process-wide, so init() has to set up a new environment and reset the set before each
 * test.
 */
#include "prefs/no_reader_origin.h"
#include "model/article.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "util/logger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Gives empty bytes when the log can't be opened, so a search in it simply finds nothing.
QByteArray readLog()
{
    QFile file(Logger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the preference directly, past the singleton, to show what was really saved. A missing key,
// broken JSON and "[]" all come back as an empty array; where the difference matters, testRemove
// compares the raw string.
QJsonArray storedList()
{
    return QJsonDocument::fromJson(Preference::getString(QStringLiteral("noReaderOrigin")).value_or(QString()).toUtf8()).array();
}
} // namespace

class TestNoReaderOrigin : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    // Asks for the instance at each use instead of keeping a pointer, because reset() is called
    // between tests and also inside testDamagedStoredListReadsAsEmpty.
    NoReaderOrigin *origins() { return NoReaderOrigin::instance(); }

private Q_SLOTS:
    void init()
    {
        // The environment comes first, then the anonymous account and its preferences. The set is
        // reset last so that it starts from these and not from what the previous test left.
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
        Preference::init();
        NoReaderOrigin::reset();
    }
    void cleanup() { m_env.reset(); }

    // A missing port is filled in from the scheme, 443 for https and 80 for http, so a link with
    // the port written out gives the same origin. ftp gets 0. Scheme and host are lower-cased and
    // outer blanks dropped.
    void testOriginOfALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("https default port") << QStringLiteral("https://a.com/x?y=1") << true << QStringLiteral("https") << QStringLiteral("a.com") << 443;
        QTest::newRow("http default port") << QStringLiteral("http://a.com") << true << QStringLiteral("http") << QStringLiteral("a.com") << 80;
        QTest::newRow("explicit default port") << QStringLiteral("https://a.com:443/p") << true << QStringLiteral("https") << QStringLiteral("a.com") << 443;
        QTest::newRow("other port") << QStringLiteral("http://a.com:8080/") << true << QStringLiteral("http") << QStringLiteral("a.com") << 8080;
        QTest::newRow("upper case") << QStringLiteral("HTTPS://WWW.A.COM/Path") << true << QStringLiteral("https") << QStringLiteral("www.a.com") << 443;
        QTest::newRow("outer blanks") << QStringLiteral("  https://a.com/ ") << true << QStringLiteral("https") << QStringLiteral("a.com") << 443;
        QTest::newRow("scheme without default port") << QStringLiteral("ftp://files.a.com/x") << true << QStringLiteral("ftp") << QStringLiteral("files.a.com") << 0;
        QTest::newRow("empty") << QString() << false << QString() << QString() << 0;
        QTest::newRow("blank") << QStringLiteral("   ") << false << QString() << QString() << 0;
        QTest::newRow("no host") << QStringLiteral("not a link") << false << QString() << QString() << 0;
        QTest::newRow("mail link") << QStringLiteral("mailto:me@a.com") << false << QString() << QString() << 0;
        // Ports end at 65535, so this link is invalid as a whole and gives no origin, rather than
        // one with a default port.
        QTest::newRow("bad port") << QStringLiteral("http://a.com:99999999/") << false << QString() << QString() << 0;
    }

    void testOriginOfALink()
    {
        QFETCH(QString, link);
        QFETCH(bool, has);
        QFETCH(QString, scheme);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<Origin> origin = Origin::fromLink(link);
        QCOMPARE(origin.has_value(), has);
        // Without an origin the remaining columns are mere fillers and are not compared.
        if (has)
            QCOMPARE(*origin, (Origin{scheme, host, port}));
        // Parsing must not add anything to the set, and looking up a link that has no origin must
        // answer false.
        QVERIFY(!origins()->contains(link));
    }

    void testTextForm_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("https on 443") << "https" << "a.com" << 443 << "https://a.com";
        QTest::newRow("http on 80") << "http" << "a.com" << 80 << "http://a.com";
        QTest::newRow("http on 443") << "http" << "a.com" << 443 << "http://a.com";
        QTest::newRow("another port") << "https" << "a.com" << 8080 << "https://a.com:8080";
        QTest::newRow("no port") << "ftp" << "a.com" << 0 << "ftp://a.com";
        QTest::newRow("no scheme") << "" << "a.com" << 8080 << "a.com:8080";
        QTest::newRow("no scheme, default port") << "" << "a.com" << 443 << "a.com";
        QTest::newRow("no host") << "" << "" << 0 << "";
    }
    void testTextForm()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, text);
        QCOMPARE((Origin{scheme, host, port}).toString(), text);
    }

    // Origins compare their parts exactly. Lower-casing happens in fromLink(), so an origin put
    // together by hand with "A.com" stays different from "a.com".
    void testSchemeAndLetterCaseMakeDifferentOrigins()
    {
        const Origin https{QStringLiteral("https"), QStringLiteral("a.com"), 443};
        const Origin http{QStringLiteral("http"), QStringLiteral("a.com"), 80};
        const Origin upper{QStringLiteral("https"), QStringLiteral("A.com"), 443};
        QVERIFY(https != http);
        QVERIFY(https != upper);
        QCOMPARE(https, (Origin{QStringLiteral("https"), QStringLiteral("a.com"), 443}));
        // QSet depends on this: equal origins must have equal hashes, or duplicates would slip in.
        QCOMPARE(qHash(https), qHash(Origin{QStringLiteral("https"), QStringLiteral("a.com"), 443}));
        const QSet<Origin> set{https, http, upper};
        QCOMPARE(set.size(), 3);
    }

    // The path and query play no part, so the second add finds its origin already present and the
    // stored list keeps one entry, with the port as a JSON number.
    void testTwoPathsOfOneSiteAreOneOrigin()
    {
        QSignalSpy spy(origins(), &NoReaderOrigin::changed);
        origins()->add(QStringLiteral("https://a.com/one"));
        origins()->add(QStringLiteral("https://a.com/two?x=1"));
        // The signal comes with each add, including the second one, which leaves the set as it
        // was.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(origins()->toSortedList(), (QList<Origin>{{QStringLiteral("https"), QStringLiteral("a.com"), 443}}));
        const QJsonArray stored = storedList();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject(), (QJsonObject{{QStringLiteral("scheme"), QStringLiteral("https")},
                                                         {QStringLiteral("host"), QStringLiteral("a.com")},
                                                         {QStringLiteral("port"), 443}}));
        // Scheme, host and port must all agree: a written-out 443 matches, while http, port 8443
        // and a subdomain don't.
        QVERIFY(origins()->contains(QStringLiteral("https://a.com/three")));
        QVERIFY(origins()->contains(QStringLiteral("https://a.com:443/four")));
        QVERIFY(!origins()->contains(QStringLiteral("http://a.com/one")));
        QVERIFY(!origins()->contains(QStringLiteral("https://a.com:8443/one")));
        QVERIFY(!origins()->contains(QStringLiteral("https://b.a.com/one")));
    }

    // Six adds leave four origins: the two http links for a.com fall together and "not a link" is
    // ignored.
    void testSchemesAndPortsMakeOrigins()
    {
        origins()->add(QStringLiteral("http://a.com:80/x"));
        origins()->add(QStringLiteral("http://a.com/y"));
        origins()->add(QStringLiteral("https://a.com/z"));
        origins()->add(QStringLiteral("https://c.com/"));
        origins()->add(QStringLiteral("https://b.com/"));
        origins()->add(QStringLiteral("not a link"));
        const QList<Origin> list = origins()->toSortedList();
        QCOMPARE(list.size(), 4);
        QStringList hosts;
        for (const Origin &o : list)
            hosts << o.host;
        // b.com was added after c.com but sorts before it. Comparing hosts alone leaves the order
        // of the two a.com origins open.
        QCOMPARE(hosts, (QStringList{QStringLiteral("a.com"), QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")}));
    }

    // The same article switches from reader to web page once another page of its site is added,
    // because the mode is decided by the origin of its link.
    void testWebModeSitesOpenAsWebPages()
    {
        Article a;
        a.link = QStringLiteral("https://example.org/a");
        a.parsedContent = QStringLiteral("<p>body</p>");
        a.favouriteType = 0;
        QCOMPARE(origins()->readerModeOf(a), ReaderMode::kReader);
        origins()->add(QStringLiteral("https://example.org/other/page"));
        QCOMPARE(origins()->readerModeOf(a), ReaderMode::kWebPage);
    }

    void testRemove()
    {
        origins()->add(QStringLiteral("https://a.com/"));
        // Any link of the site removes it, not just the one it was added with.
        QVERIFY(origins()->remove(QStringLiteral("https://a.com/other")));
        QVERIFY(!origins()->contains(QStringLiteral("https://a.com/")));
        QCOMPARE(storedList().size(), 0);
        // Not in the set: still stored, still true.
        Preference::remove(QStringLiteral("noReaderOrigin"));
        // The key was deleted just before, so the "[]" found below can only have been written by
        // this call. The result tells whether the link has an origin, not whether it was in the
        // set; the blank link and nullopt give false.
        QVERIFY(origins()->remove(QStringLiteral("https://z.com/")));
        QCOMPARE(Preference::getString(QStringLiteral("noReaderOrigin")), std::optional<QString>(QStringLiteral("[]")));
        QVERIFY(!origins()->remove(QStringLiteral("   ")));
        QVERIFY(!origins()->removeOrigin(std::nullopt));
    }

    // A damaged list reads as empty (keeping whatever entries still make sense) and never fails.
    void testDamagedStoredListReadsAsEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("not JSON") << QStringLiteral("[{\"scheme\":") << 0 << QByteArray("noReaderOrigin unreadable, taken as empty");
        QTest::newRow("an object") << QStringLiteral("{}") << 0 << QByteArray("noReaderOrigin unreadable, taken as empty: not a list");
        // Of the four entries one survives: 1 is not an object, a.com has no port and b.com has
        // its port as a string, which leaves c.com.
        QTest::newRow("bad entries skipped")
            << QStringLiteral(R"([1, {"scheme":"https","host":"a.com"}, {"scheme":"https","host":"b.com","port":"443"},)"
                              R"( {"scheme":"https","host":"c.com","port":443}])")
            << 1 << QByteArray("noReaderOrigin: an entry that is not an origin was skipped");
    }

    void testDamagedStoredListReadsAsEmpty()
    {
        QFETCH(QString, stored);
        QFETCH(int, kept);
        QFETCH(QByteArray, logged);
        // The preference is overwritten behind the set's back, so the reset is needed to make the
        // set read it again.
        Preference::setString(QStringLiteral("noReaderOrigin"), stored);
        NoReaderOrigin::reset();
        QCOMPARE(origins()->toSortedList().size(), kept);
        QVERIFY(!origins()->contains(QStringLiteral("https://a.com/")));
        QCOMPARE(origins()->contains(QStringLiteral("https://c.com/")), kept == 1);
        QVERIFY(readLog().contains(logged));
        // Adding still works after damage and saves a proper list: with nothing kept it holds
        // d.com alone, with c.com kept it holds two.
        origins()->add(QStringLiteral("https://d.com/"));
        QCOMPARE(storedList().size(), kept + 1);
    }

    // The set is not reset here. It has to follow each account change by itself, showing the sites
    // of the current account and hiding those of the other.
    void testSitesBelongToTheAccountAndSurviveARestart()
    {
        origins()->add(QStringLiteral("https://anon.com/"));
        Preference::changeAccount(QStringLiteral("42"));
        QVERIFY(!origins()->contains(QStringLiteral("https://anon.com/")));
        origins()->add(QStringLiteral("https://user.com/"));
        Preference::changeAccount(QString());
        QVERIFY(origins()->contains(QStringLiteral("https://anon.com/")));
        QVERIFY(!origins()->contains(QStringLiteral("https://user.com/")));

        Preference::init(); // restart
        // Back on account 42 after the preferences were loaded anew, the site must still be there,
        // so it was saved and not just held in memory.
        Preference::changeAccount(QStringLiteral("42"));
        QVERIFY(origins()->contains(QStringLiteral("https://user.com/")));
        Preference::changeAccount(QString(), false);
    }
};

// Nothing here uses widgets or the clipboard, so the core application object is enough.
QTEST_GUILESS_MAIN(TestNoReaderOrigin)
#include "test_no_reader_origin.moc"
