/*
 * Runs Network::get against a local server and a port that does not answer, and checks that
 * transferTimedOut names the limit that ran out. Each reply is driven to its end by finish before
 * its state is read; the elapsed time it returns shows that the reply was not cut off too soon.
 * Redirects are checked with a route that points to a second one on the same server.
 */
#include "net/network.h"
#include "support/test_http_server.h"
#include "support/unanswered_port.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Two different limits, both far below the 5000 ms that finish allows, so that a time-out ends the
// reply before the waiting gives up.
constexpr TransferTimeouts kFast{150ms, 300ms};
}

class TestNetwork : public QObject
{
    Q_OBJECT
private:
    Network m_network;

    // Waits for the reply to end; how long it took, or -1 when it did not end.
    static qint64 finish(QNetworkReply *reply)
    {
        QElapsedTimer clock;
        clock.start();
        // qWaitFor keeps the event loop running, without which the reply could make no progress.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
            return -1;
        return clock.elapsed();
    }

private Q_SLOTS:
    void testTimeOutsSayWhichLimitRanOut_data()
    {
        // Both enums travel as int and are cast back in the test.
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<int>("timedOut");
        QTest::newRow("answered") << int(TestHttpServer::Behaviour::Answer) << int(TransferTimedOut::No);
        QTest::newRow("no answer after the request") << int(TestHttpServer::Behaviour::Hold) << int(TransferTimedOut::Receive);
        QTest::newRow("body stops half-way") << int(TestHttpServer::Behaviour::Stall) << int(TransferTimedOut::Receive);
    }
    void testTimeOutsSayWhichLimitRanOut()
    {
        QFETCH(int, behaviour);
        QFETCH(int, timedOut);
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/file", {200, "text/plain", QByteArray(4096, 'x'), TestHttpServer::Behaviour(behaviour)});
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/file")))), kFast));
        const qint64 took = finish(reply.get());
        QVERIFY(took >= 0);
        QCOMPARE(int(transferTimedOut(reply.get())), timedOut);
        if (TransferTimedOut(timedOut) == TransferTimedOut::No) {
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->readAll().size(), 4096);
        } else {
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
            // Nine tenths of the limit leaves room for a timer that fires slightly early: 300 ms
            // accepts 270 ms and up.
            QVERIFY2(took >= kFast.receive.count() * 9 / 10, qPrintable(QString::number(took)));
        }
    }

    void testAConnectionNeverMadeTimesOutAsTheConnection()
    {
        UnansweredPort port;
        QVERIFY(port.port() != 0);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/file").arg(port.port()));
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(url), kFast));
        const qint64 took = finish(reply.get());
        QVERIFY(took >= 0);
        QCOMPARE(transferTimedOut(reply.get()), TransferTimedOut::Connect);
        QVERIFY2(took >= kFast.connect.count() * 9 / 10 && took < kFast.receive.count() + 1000, qPrintable(QString::number(took)));
    }

    void testRedirectsAreFollowedWhileTheyStayAsSafe()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        // The target contains the server's own address, so the server has to be started before
        // this route is set.
        server.setRoute("/moved", {301, "text/plain", {}, TestHttpServer::Behaviour::Answer, false, server.url(QStringLiteral("/here")).toUtf8()});
        server.setRoute("/here", {200, "text/plain", "arrived"});
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/moved")))), kFast));
        QVERIFY(finish(reply.get()) >= 0);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("arrived"));
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
