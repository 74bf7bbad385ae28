#include "journey.h"

#include "shell/root_window.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

// A user who does not accept the service terms: the program ends, cleanly, and asks again on
// the next start.
class JourneyDecline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testNotNowQuitsWithCodeZero()
    {
        Journey journey(QStringLiteral("decline"));
        journey.installFont();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("服务协议与隐私政策")), 20000);
        journey.snapshot(QStringLiteral("consent-dialog"));
        const QPointer<QWidget> notNow = shownWith(QStringLiteral("暂不使用"));
        QVERIFY(notNow);

        // The press inside the program's own event loop, which the answer has to end.
        bool pressed = false;
        QTimer::singleShot(0, qApp, [notNow, &pressed] { pressed = press(notNow); });
        QTimer stayed;
        stayed.setSingleShot(true);
        connect(&stayed, &QTimer::timeout, qApp, [] { QCoreApplication::exit(3); });
        stayed.start(10000);
        const int exitCode = QApplication::exec();
        QVERIFY(pressed);
        QCOMPARE(exitCode, 0);
        QVERIFY(!journey.window()->isVisible());
        QCOMPARE(storedPreference(journey.dataDir(), QStringLiteral("hasShowPrivacyDialog")), QVariant());

        journey.quit();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("服务协议与隐私政策")), 20000);
    }
};

QTEST_MAIN(JourneyDecline)
#include "journey_decline.moc"
