/*
 * Tests WebViewController against a fake native half that logs calls and lets each test choose the
 * replies. Initialisation runs in steps: the shared runtime is started once, then each controller
 * creates its browser and talks over channels that carry its browser id. Evaluations are sent with
 * an id, and their answers come back later as events with the same id. The tests hold back or
 * reorder these steps to check what waits for what, and what happens when a step fails.
 */
#include "fake_native_half.h"
#include "support/test_env.h"
#include "webview/web_view_controller.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

namespace {
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// QCoro::waitFor does not hand a failure on; the text of the WebViewError, "" when none.
template<typename T>
Task<QString> failureOf(Task<T> task)
{
    // A stored failure is thrown again at the co_await, so that has to stand inside the try.
    // Errors of other types are not caught here.
    try {
        co_await std::move(task);
    } catch (const WebViewError &error) {
        co_return error.text();
    }
    co_return QString();
}
} // namespace

class TestWebViewClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Creation is not automatic by default, so a test that needs a ready browser sets autoCreate
    // before it calls initialize.
    void init() { m_fake = installFakeNativeHalf(); }

    void testTwoControllersShareOneRuntimeStart()
    {
        GlobalCefSettings().cachePath = QStringLiteral("/data/cache/cef");
        // Holds the runtime back until initializeRuntime is called, which keeps both controllers
        // waiting at the same point.
        m_fake->autoStart = false;
        m_fake->autoCreate = true;
        WebViewController first(true);
        WebViewController second(true);
        auto a = first.initialize();
        auto b = second.initialize();
        settle();
        QCOMPARE(m_fake->callsOf(QStringLiteral("startCEF")).size(), 1);
        const QVariantMap start = m_fake->callsOf(QStringLiteral("startCEF")).first().argument.toMap();
        QCOMPARE(start.value(QStringLiteral("cachePath")).toString(), QStringLiteral("/data/cache/cef"));
        // A missing key would also read as null, so contains is needed to show that the key is
        // sent with a null value.
        QVERIFY(start.contains(QStringLiteral("rootCachePath")) && start.value(QStringLiteral("rootCachePath")).isNull());
        // No browser may be created before the runtime is up, even though startCEF has already
        // been called.
        QVERIFY(m_fake->callsOf(QStringLiteral("createBrowser")).isEmpty());
        QVERIFY(!a.isReady() && !b.isReady());
        FakeNativeHalf::initializeRuntime();

        QCoro::waitFor(a);
        QCoro::waitFor(b);
        QCOMPARE(first.browserId(), 1);
        QCOMPARE(second.browserId(), 2);
        const QList<FakeNativeHalf::Call> creates = m_fake->callsOf(QStringLiteral("createBrowser"));
        QCOMPARE(creates.size(), 2);
        QCOMPARE(creates[0].argument.toMap().value(QStringLiteral("browserID")).toInt(), 1);
        QCOMPARE(creates[0].argument.toMap().value(QStringLiteral("headless")).toBool(), true);
        QVERIFY(creates[0].argument.toMap().value(QStringLiteral("dpi")).isNull());

        // Each browser has its own channels.
        QCoro::waitFor(first.loadUrl(QStringLiteral("https://a.example/")));
        QCoro::waitFor(second.loadUrl(QStringLiteral("https://b.example/")));
        const QList<FakeNativeHalf::Call> loads = m_fake->callsOf(QStringLiteral("loadUrl"));
        QCOMPARE(loads[0].channel, QStringLiteral("webview_cef/1"));
        QCOMPARE(loads[1].channel, QStringLiteral("webview_cef/2"));
        QString seen;
        first.onTitleChanged = [&seen](QString title) { seen += u"1:" + title; };
        second.onTitleChanged = [&seen](QString title) { seen += u"2:" + title; };
        // Only the second browser's channel gets the event. If it reached both controllers, the
        // text would hold a part starting with 1: as well.
        FakeNativeHalf::sendEvent(QStringLiteral("webview_cef/2/events"), QStringLiteral("titleChanged"), QStringLiteral("B"));
        QCOMPARE(seen, QStringLiteral("2:B"));
    }

    void testTextureWaitsForAttachWhenCreateAnswersZero()
    {
        m_fake->autoCreate = true;
        // An answer of 0 means that there is no texture yet, so texture() stays pending after
        // initialisation. The 7 from attachView then fills it.
        m_fake->replies.insert(QStringLiteral("createBrowser"), 0);
        m_fake->replies.insert(QStringLiteral("attachView"), 7);
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        QVERIFY(controller.texture().isPending());
        QCoro::waitFor(controller.attachView());
        QCOMPARE(controller.texture().value(), std::optional<qint64>(7));
        QVERIFY(!controller.isHeadless());
        QCoro::waitFor(controller.deattachView());
        // Detaching undoes both effects of attaching: the texture is pending again, and the
        // controller counts as headless.
        QVERIFY(controller.texture().isPending());
        QVERIFY(controller.isHeadless());
    }

    void testEvaluationAnswers_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("empty result") << QVariantMap{{QStringLiteral("_result_"), QString()}} << QVariant();
        // The result arrives as JSON text and is decoded. QVariant compares numbers by value, so
        // the integer 1 matches whichever number type the decoder picks.
        QTest::newRow("two numbers") << QVariantMap{{QStringLiteral("_result_"), QStringLiteral("[1,2.5]")}}
                                     << QVariant(QVariantList{1, 2.5});
        // This error text marks a failure in the script itself, which is logged and answered with
        // null. Other error texts make the call fail, as testOtherErrorFailsWithItsText shows.
        QTest::newRow("script error") << QVariantMap{{QStringLiteral("_error_"), QStringLiteral("Evaluate Error")},
                                                     {QStringLiteral("message"), QStringLiteral("ReferenceError: x is not defined")},
                                                     {QStringLiteral("file"), QStringLiteral("page.html")},
                                                     {QStringLiteral("line"), 3},
                                                     {QStringLiteral("column"), 9},
                                                     {QStringLiteral("sourceLine"), QStringLiteral("var y = x;")}}
                                      << QVariant();
    }
    void testEvaluationAnswers()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(QVariant, expected);
        m_fake->autoCreate = true;
        m_fake->page = [answer](const QString &) { return answer; };
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        if (answer.contains(QStringLiteral("_error_"))) {
            // The log puts file, line and column after the message, here page.html, 3 and 9, and
            // the source line follows as a message of its own.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ReferenceError: x is not defined\n  at <page.html>:3:9$")));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^var y = x;\n$")));
        }
        const QVariant result = QCoro::waitFor(controller.evaluateJavaScript(QStringLiteral("anything")));
        QCOMPARE(result, expected);
        const QVariantMap sent = m_fake->callsOf(QStringLiteral("evaluateJavaScript")).first().argument.toMap();
        QCOMPARE(sent.value(QStringLiteral("code")).toString(), QStringLiteral("anything"));
        // Ids start at 1, which testAnswersMatchedByIdNotOrder relies on when it writes its
        // answers by hand.
        QCOMPARE(sent.value(QStringLiteral("_id_")).toInt(), 1);
    }

    void testOtherErrorFailsWithItsText()
    {
        m_fake->autoCreate = true;
        m_fake->page = [](const QString &) { return QVariantMap{{QStringLiteral("_error_"), QStringLiteral("browser gone")}}; };
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        // The error travels as an exception, so failureOf is needed to turn it into a text that
        // can be compared.
        QCOMPARE(QCoro::waitFor(failureOf(controller.evaluateJavaScript(QStringLiteral("1")))), QStringLiteral("browser gone"));
    }

    void testAnswersMatchedByIdNotOrder()
    {
        m_fake->autoCreate = true;
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        // No page is set on the fake, so both calls stay open until the events below answer them.
        auto first = controller.evaluateJavaScript(QStringLiteral("a"));
        auto second = controller.evaluateJavaScript(QStringLiteral("b"));
        const QString events = QStringLiteral("webview_cef/1/events");
        // Nobody waits for id 99, so this answer must be dropped without completing either call.
        FakeNativeHalf::sendEvent(events, QStringLiteral("asyncChannelMessage"),
                                  QVariantMap{{QStringLiteral("_id_"), 99}, {QStringLiteral("_result_"), QStringLiteral("0")}});
        // The later call is answered first; the earlier one must stay open until its own id
        // arrives.
        FakeNativeHalf::sendEvent(events, QStringLiteral("asyncChannelMessage"),
                                  QVariantMap{{QStringLiteral("_id_"), 2}, {QStringLiteral("_result_"), QStringLiteral("\"b\"")}});
        QVERIFY(!first.isReady());
        FakeNativeHalf::sendEvent(events, QStringLiteral("asyncChannelMessage"),
                                  QVariantMap{{QStringLiteral("_id_"), 1}, {QStringLiteral("_result_"), QStringLiteral("\"a\"")}});
        QCOMPARE(QCoro::waitFor(first).toString(), QStringLiteral("a"));
        QCOMPARE(QCoro::waitFor(second).toString(), QStringLiteral("b"));
    }

    void testDisposeWaitsForCreationAndRunsOnce()
    {
        WebViewController controller(true);
        // With autoCreate off, the browser stays half created until onBrowserCreated is sent by
        // hand.
        auto init = controller.initialize();
        settle();
        auto dispose = controller.dispose();
        settle();
        // A dispose during creation must wait, as there is no finished browser to end yet. It may
        // not reach the native half early either.
        QVERIFY(!dispose.isReady());
        QVERIFY(m_fake->callsOf(QStringLiteral("dispose")).isEmpty());
        // This one message releases both waiting tasks: creation completes, and the dispose queued
        // behind it can go ahead.
        FakeNativeHalf::sendCall(QStringLiteral("webview_cef/1"), QStringLiteral("onBrowserCreated"));
        QCoro::waitFor(init);
        QCoro::waitFor(dispose);
        // Disposing again completes at once and sends nothing, so the count below stays at 1.
        QCoro::waitFor(controller.dispose());
        QCOMPARE(m_fake->callsOf(QStringLiteral("dispose")).size(), 1);
        // Disposed: evaluation answers null without asking, printing false.
        const int before = int(m_fake->calls.size());
        QCOMPARE(QCoro::waitFor(controller.evaluateJavaScript(QStringLiteral("1+1"))), QVariant());
        QCOMPARE(QCoro::waitFor(controller.printToPDF(QStringLiteral("/tmp/x.pdf"), {}, {})), false);
        // An unchanged log shows that both answers were given without asking the native half.
        QCOMPARE(int(m_fake->calls.size()), before);
    }

    void testCreationErrorFailsInitialize()
    {
        // A native half that throws on createBrowser stands for a platform error.
        auto native = std::make_unique<ThrowingNativeHalf>();
        // Replaces the half that init installed. m_fake does not point to the new one, so its log
        // is of no use in this test.
        WebViewChannels::install(std::make_unique<WebViewChannels>(std::move(native)));
        WebViewController failing(true);
        auto init = failing.initialize();
        FakeNativeHalf::initializeRuntime();
        // The error thrown during createBrowser must come out of initialize with its text
        // unchanged.
        QCOMPARE(QCoro::waitFor(failureOf(std::move(init))), QStringLiteral("no GPU"));
        QCoro::waitFor(failing.dispose()); // nothing to end, and no hang
    }

    void testEventsReachCallbacks()
    {
        m_fake->autoCreate = true;
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        const QString events = QStringLiteral("webview_cef/1/events");
        QString log;
        controller.onLoadStart = [&log](QString url) { log += u"start " + url + u';'; };
        controller.onLoadingProgress = [&log](double p) { log += u"progress " + QString::number(p) + u';'; };
        controller.onImeCompositionPosition = [&log](double x, double y) { log += QStringLiteral("ime %1,%2;").arg(x).arg(y); };
        controller.onCefQuery = [&log](QString q) { log += u"query " + q + u';'; };
        // The cursor arrives as an index, and 3 stands for ibeam. It is kept as state on the
        // controller and read back, not reported to a callback here.
        FakeNativeHalf::sendEvent(events, QStringLiteral("cursorChanged"), 3);
        QCOMPARE(controller.cursor(), CursorType::ibeam);
        QCOMPARE(CursorTypes::text(controller.cursor()), QStringLiteral("CursorType.ibeam"));
        FakeNativeHalf::sendEvent(events, QStringLiteral("loadStart"), QStringLiteral("https://x/"));
        FakeNativeHalf::sendEvent(events, QStringLiteral("loadingProgressChanged"), 0.5);
        // Adds nothing to the log, and the events after it must still get through.
        FakeNativeHalf::sendEvent(events, QStringLiteral("loadError"), QVariantMap{});
        // Event names are matched as text, so this spelling has to be the same on both sides.
        FakeNativeHalf::sendEvent(events, QStringLiteral("imeComposionPositionChanged"),
                                  QVariantMap{{QStringLiteral("x"), 4}, {QStringLiteral("y"), 5}});
        // Queries come as a method call on the browser's main channel, not on its events channel.
        FakeNativeHalf::sendCall(QStringLiteral("webview_cef/1"), QStringLiteral("onCefQuery"), QStringLiteral("{}"));
        // One text for all callbacks checks their order as well as their values.
        QCOMPARE(log, QStringLiteral("start https://x/;progress 0.5;ime 4,5;query {};"));
        QCOMPARE(CursorTypes::fromIndex(49), CursorType::dndLink);
    }

    void testPrintToPdfSendsMicrometres()
    {
        m_fake->autoCreate = true;
        m_fake->replies.insert(QStringLiteral("printToPDF"), QVariant());
        WebViewController controller(true);
        QCoro::waitFor(controller.initialize());
        QCOMPARE(QCoro::waitFor(controller.printToPDF(QStringLiteral("/tmp/a.pdf"), 125000, 176000)), false); // null is false
        const QVariantMap sent = m_fake->callsOf(QStringLiteral("printToPDF")).first().argument.toMap();
        // The numbers reach the native half as given, so converting micrometres is left to it.
        QCOMPARE(sent.value(QStringLiteral("pageWidth")).toInt(), 125000);
        QCOMPARE(sent.value(QStringLiteral("pageHeight")).toInt(), 176000);
        // The caller did not ask for backgrounds, so this is the default.
        QCOMPARE(sent.value(QStringLiteral("backgroundsEnabled")).toBool(), true);
    }

private:
    // Fails only the createBrowser step and passes other calls on, so the runtime still starts as
    // usual.
    class ThrowingNativeHalf : public FakeNativeHalf
    {
    public:
        Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) override
        {
            // This function is not a coroutine, so the error leaves the call itself instead of
            // being stored in the returned task.
            if (method == u"createBrowser")
                throw WebViewError(QStringLiteral("no GPU"));
            return FakeNativeHalf::invokeMethod(std::move(channel), std::move(method), std::move(argument));
        }
    };

    // Set again by init before each test and not deleted here.
    FakeNativeHalf *m_fake = nullptr;
};

QTEST_MAIN(TestWebViewClient)
#include "test_web_view_client.moc"
