#include "journey.h"

#include "support/test_http_server.h"

#include <QFile>
#include <QTest>

namespace {
const QString kSavedToast = QStringLiteral("文章已离线保存");
const QString kOpenPrefix = QStringLiteral("pelto://open/");
} // namespace

// Links that reach the program from outside: at launch, from a second launch, and while only
// the first-run font screen runs. Each ends as a saved article, told by a toast.
class JourneyLinks : public QObject
{
    Q_OBJECT
private:
    TestHttpServer m_server;

    QString servePage(const QByteArray &path, const QString &title)
    {
        return serveArticlePage(m_server, path, title, QStringLiteral("这是一篇用来检查链接保存的文章。"));
    }

    // A second launch of the built program with the link: it hands the link over and leaves.
    static void secondLaunchHandsOver(const Journey &journey, const QString &link)
    {
        auto second = journey.launchProgram({kOpenPrefix + link});
        QVERIFY(second->waitForStarted());
        // Waited for with the event loop running: this process is the one that takes the link.
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 20000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppLaunch::nameApplication();
        QVERIFY(m_server.start());
    }

    void testLinkAtLaunchIsSaved()
    {
        Journey journey(QStringLiteral("link_at_launch"));
        journey.installFont();
        journey.presetTermsAgreed();
        const QString link = servePage("/at-launch", QStringLiteral("启动时的文章"));
        QCOMPARE(journey.start({kOpenPrefix + link}), AppLaunch::Outcome::Started);
        // The test's pages are on this machine: the program asks before it fetches one.
        QVERIFY(confirmLocalAddress(link));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(kSavedToast), 20000);
        journey.snapshot(QStringLiteral("saved-toast"));
        const SavedArticles saved = savedArticles(journey.databaseFile(), link);
        QCOMPARE(saved.count, 1);
        QCOMPARE(saved.title, QStringLiteral("启动时的文章"));
    }

    void testLinkFromASecondLaunchIsSaved()
    {
        Journey journey(QStringLiteral("link_from_second_launch"));
        journey.installFont();
        journey.presetTermsAgreed();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("岚栖")), 20000);
        const QString link = servePage("/second-launch", QStringLiteral("转交的文章"));
        secondLaunchHandsOver(journey, link);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(confirmLocalAddress(link));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(kSavedToast), 20000);
        journey.snapshot(QStringLiteral("saved-toast"));
        const SavedArticles saved = savedArticles(journey.databaseFile(), link);
        QCOMPARE(saved.count, 1);
        QCOMPARE(saved.title, QStringLiteral("转交的文章"));
    }

    // Neither the font screen's own launch link nor one handed over to it is lost: both are
    // saved once the user has restarted.
    void testLinksOfTheFontScreenAreSavedAfterTheRestart()
    {
        Journey journey(QStringLiteral("links_on_the_font_screen"));
        const QString atLaunch = servePage("/font-screen-launch", QStringLiteral("首次启动带来的文章"));
        const QString handedOver = servePage("/font-screen-handed-over", QStringLiteral("字体下载时转交的文章"));
        QCOMPARE(journey.start({kOpenPrefix + atLaunch}), AppLaunch::Outcome::Started);
        QTRY_VERIFY(shownWith(QStringLiteral("正在下载字体文件")));
        secondLaunchHandsOver(journey, handedOver);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("已下载")), 60000);
        journey.snapshot(QStringLiteral("font-screen-after-the-hand-over"));
        QCOMPARE(m_server.requestCount("/font-screen-launch") + m_server.requestCount("/font-screen-handed-over"), 0);

        journey.quit();
        journey.presetTermsAgreed(); // the terms have journeys of their own
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QVERIFY(confirmLocalAddress(atLaunch));
        QVERIFY(confirmLocalAddress(handedOver));
        QTRY_VERIFY_WITH_TIMEOUT(savedArticles(journey.databaseFile(), atLaunch).count == 1
                                     && savedArticles(journey.databaseFile(), handedOver).count == 1,
                                 20000);
        QTRY_VERIFY(shownWith(kSavedToast));
        journey.snapshot(QStringLiteral("saved-after-the-restart"));
        QCOMPARE(savedArticles(journey.databaseFile(), handedOver).title, QStringLiteral("字体下载时转交的文章"));

        // Taken once: a later start neither fetches them again nor opens them in the browser.
        journey.quit();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("岚栖")), 20000);
        QTest::qWait(1000);
        QCOMPARE(m_server.requestCount("/font-screen-launch"), 1);
        QCOMPARE(m_server.requestCount("/font-screen-handed-over"), 1);
        QVERIFY(journey.browser().urls().isEmpty());
    }
};

QTEST_MAIN(JourneyLinks)
#include "journey_links.moc"
