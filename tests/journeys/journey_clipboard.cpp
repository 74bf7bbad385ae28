#include "journey.h"

#include "support/test_http_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {
const QString kQuestion = QStringLiteral("是否要打开剪贴板的地址？");
}

// A user copies a link in another program, then starts the program or comes back to its
// window: it asks whether to open the link, and "确定" saves the article.
class JourneyClipboard : public QObject
{
    Q_OBJECT
private:
    TestHttpServer m_server;

    QString servePage(const QByteArray &path, const QString &title)
    {
        return serveArticlePage(m_server, path, title, QStringLiteral("在别的程序里复制了这个链接。"));
    }

    static void prepare(Journey &journey)
    {
        journey.installFont();
        journey.presetTermsAgreed();
        journey.presetPreference(QStringLiteral("checkClipboardOnAppStartup"), 2); // ask first
    }

    // The question about the link is up: "确定" saves the page, told by a toast.
    void agreeAndSee(Journey &journey, const QString &link, const QString &title)
    {
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(kQuestion), 10000);
        QVERIFY(shownWith(link));
        journey.snapshot(QStringLiteral("clipboard-question"));
        QCOMPARE(m_server.requestCount(QUrl(link).path().toUtf8()), 0); // nothing fetched before the answer

        QVERIFY(press(shownWith(QStringLiteral("确定"))));
        // The test's pages are on this machine: a second question names the address.
        QVERIFY(confirmLocalAddress(link));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("文章已离线保存")), 20000);
        journey.snapshot(QStringLiteral("saved-toast"));
        QVERIFY(!shownWith(kQuestion));
        const SavedArticles saved = savedArticles(journey.databaseFile(), link);
        QCOMPARE(saved.count, 1);
        QCOMPARE(saved.title, title);
    }

    // The offscreen platform never leaves the front, so the journey plays its part: the
    // change of state the platform reports when the user switches away and back.
    static void switchAwayAndBack()
    {
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppLaunch::nameApplication();
        QVERIFY(m_server.start());
    }

    void testLinkOnTheClipboardAtLaunch()
    {
        Journey journey(QStringLiteral("clipboard_at_launch"));
        prepare(journey);
        const QString link = servePage("/copied-before", QStringLiteral("启动前复制的文章"));
        QGuiApplication::clipboard()->setText(link);
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        agreeAndSee(journey, link, QStringLiteral("启动前复制的文章"));
    }

    void testLinkOnTheClipboardWhenTheWindowComesBack()
    {
        Journey journey(QStringLiteral("clipboard_back_in_front"));
        prepare(journey);
        QGuiApplication::clipboard()->clear();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("岚栖")), 20000);
        QTest::qWait(500); // the start-up's own look at the (empty) clipboard is over
        QVERIFY(!shownWith(kQuestion));

        const QString link = servePage("/copied-while-away", QStringLiteral("剪贴板里的文章"));
        QGuiApplication::clipboard()->setText(link);
        switchAwayAndBack();
        agreeAndSee(journey, link, QStringLiteral("剪贴板里的文章"));
    }
};

QTEST_MAIN(JourneyClipboard)
#include "journey_clipboard.moc"
