#include "journey.h"

#include "shell/root_window.h"

#include <QFile>
#include <QTest>

namespace {
const QString kConsentTitle = QStringLiteral("服务协议与隐私政策");
}

// A new user's first day: the font screen, the restart it asks for, the service terms, and the
// library window; the day after, the terms are not asked again.
class JourneyFirstRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testFontScreenRestartAgreeThenMainWindow()
    {
        Journey journey(QStringLiteral("first_run"));
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY(shownWith(QStringLiteral("正在下载字体文件")));
        QVERIFY(shownWith(QStringLiteral("当下载完成之后，请重启本客户端。")));
        journey.snapshot(QStringLiteral("font-screen"));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("已下载")), 60000);
        journey.snapshot(QStringLiteral("font-downloaded"));
        QVERIFY(!QFile::exists(journey.databaseFile())); // nothing but the font on the first run

        journey.quit(); // the user restarts, as the screen asks
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(kConsentTitle), 20000);
        QVERIFY(shownContaining(QStringLiteral("请您务必认真阅读并充分理解")));
        QVERIFY(shownWith(QStringLiteral("暂不使用")));
        journey.snapshot(QStringLiteral("consent-dialog"));

        QVERIFY(press(shownWith(QStringLiteral("同意"))));
        QTRY_VERIFY(!shownWith(kConsentTitle));
        QTRY_COMPARE(storedPreference(journey.dataDir(), QStringLiteral("hasShowPrivacyDialog")), QVariant(true));
        QTest::qWait(1000); // still there a moment later, not only for the press
        QVERIFY(journey.window() && journey.window()->isVisible());
        QVERIFY(shownWith(QStringLiteral("岚栖")));
        journey.snapshot(QStringLiteral("main-window-after-agreeing"));

        journey.quit(); // the next day
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("岚栖")), 20000);
        QTest::qWait(1500); // the time the question took to come up on the first day, and more
        QVERIFY(!shownWith(kConsentTitle));
        journey.snapshot(QStringLiteral("second-start-without-dialog"));
    }
};

QTEST_MAIN(JourneyFirstRun)
#include "journey_first_run.moc"
