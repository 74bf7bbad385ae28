/*
 * Runs the whole program inside the test's process, waits until the server singleton reports that
 * it is serving, then turns to it as an ordinary HTTP client. The address asked for names a local
 * system file rather than an image, and the stock broken image is expected in reply.
 */
#include "journey.h"

#include "store/file_cache/file_cache_store.h"
#include "store/web_server/local_web_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// The program starts its local server with the session, and a page's image request reaches
// it the way the reader page will send it.
class JourneyLocalServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testServerAnswersPagesOnceTheProgramIsUp()
    {
        Journey journey(QStringLiteral("local-server"));
        journey.installFont();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        LocalWebServer *server = LocalWebServer::instance();
        QTRY_VERIFY_WITH_TIMEOUT(server->isServing(), 20000);

        QNetworkAccessManager client;
        const QByteArray image = QByteArray("file:///etc/hostname").toPercentEncoding().toBase64();
        QNetworkReply *reply = client.get(QNetworkRequest(QUrl(server->imageServeAddr() + QString::fromLatin1(image))));
        // Set up before the event loop runs again, so the reply cannot finish unseen.
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The status alone would not tell a file's contents from the placeholder, so the body is
        // compared as well.
        QCOMPARE(reply->readAll(), FileCacheStore::brokenImage());
        reply->deleteLater();
        journey.quit();
    }
};

QTEST_MAIN(JourneyLocalServer)
#include "journey_local_server.moc"
