#include "journey.h"
#include "shell/app_launch.h"
#include "support/test_env.h"
#include "support/test_http_server.h"

#include <QFile>
#include <QTest>

namespace {
QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("articles/") + name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace

// A link handed to the program is loaded in the headless page, its article extracted and
// stored: the article's title and its text, not the page around it.
class JourneyExtraction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppLaunch::nameApplication();
        QVERIFY(m_server.start());
    }

    void testOpenLinkIsExtractedAndStored()
    {
        TestHttpServer::Route page{.status = 200, .contentType = "text/html; charset=utf-8", .body = fixture(QStringLiteral("longform.html"))};
        m_server.setRoute("/longform", page);
        const QString link = m_server.url(QStringLiteral("/longform"));
        Journey journey(QStringLiteral("extraction"));
        journey.installFont();
        journey.presetTermsAgreed();
        QCOMPARE(journey.start({QStringLiteral("pelto://open/") + link}), AppLaunch::Outcome::Started);
        QVERIFY(confirmLocalAddress(link)); // the test's page is on this machine
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("文章已离线保存")), 30000);
        journey.snapshot(QStringLiteral("saved-toast"));
        const SavedArticles saved = savedArticles(journey.databaseFile(), link);
        QCOMPARE(saved.count, 1);
        QCOMPARE(saved.title, QStringLiteral("A long history of the old harbour"));
        const QString body = QString::fromUtf8(fixture(QStringLiteral("longform.body.txt"))).simplified();
        QVERIFY(saved.contentText.endsWith(body));
        QVERIFY(!saved.contentText.contains(u"Most read") && !saved.contentText.contains(u"Copyright"));
    }

private:
    TestHttpServer m_server;
};

QTEST_MAIN(JourneyExtraction)
#include "journey_extraction.moc"
