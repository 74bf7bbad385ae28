/*
 * Checks the messages passed between a web page and the C++ side, with a fake native half in place
 * of a browser. Queries go out as JSON text on browser 1's channel, the controller hands them to
 * registered handlers, and its answers come back as resolveHandler scripts that the tests read
 * from the fake's call log. Replies to AsyncJSHandler calls travel the same way. The remaining
 * tests cover how values are written as script and how asset addresses become file paths.
 */
#include "fake_native_half.h"
#include "webview/async_js_handler.h"
#include "webview/cef_web_view_controller.h"
#include "webview/script_value.h"
#include "webview/web_assets.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

namespace {
void settle()
{
    // One resumed coroutine may post work for the next, so a single pass may not be enough. Five
    // is a fixed count, not a wait for a result.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString query(const QString &type, const QString &name, int id, const QVariantList &arguments)
{
    const QVariantMap map{{QStringLiteral("type"), type},
                          {QStringLiteral("handlerName"), name},
                          {QStringLiteral("callHandlerID"), id},
                          {QStringLiteral("arguments"), arguments}};
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// The channel belongs to browser 1, so a test must use the first controller made after init.
void sendQuery(const QString &text)
{
    FakeNativeHalf::sendCall(QStringLiteral("webview_cef/1"), QStringLiteral("onCefQuery"), text);
    settle();
}
} // namespace

class TestPageProtocol : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before every test function and data row, so the call log and the browser
    // numbering start afresh.
    void init()
    {
        m_fake = installFakeNativeHalf();
        m_fake->autoCreate = true;
        m_fake->page = [](const QString &) { return QVariantMap{{QStringLiteral("_result_"), QString()}}; };
    }

    // QtTest runs only slots that return void, so this helper is not taken for a test although it
    // stands among them.
    QStringList evaluatedCode() const
    {
        QStringList codes;
        for (const FakeNativeHalf::Call &call : m_fake->callsOf(QStringLiteral("evaluateJavaScript")))
            codes.append(call.argument.toMap().value(QStringLiteral("code")).toString());
        return codes;
    }

    void testHandlerAnswersInsideResolveHandler()
    {
        CefWebViewController controller(true);
        QCoro::waitFor(controller.ready());
        QVariantList received;
        controller.addJavaScriptHandler(QStringLiteral("openImage"), JsHandler::sync([&received](const QVariantList &arguments) {
                                            received = arguments;
                                            return QVariant(QVariantMap{{QStringLiteral("ok"), true}});
                                        }));
        // A handler without a value must still produce an answer, written as null, or the page's
        // call would stay unresolved.
        controller.addJavaScriptHandler(QStringLiteral("hideToolbar"), JsHandler::sync([](const QVariantList &) { return QVariant(); }));
        sendQuery(query(QStringLiteral("callHandler"), QStringLiteral("openImage"), 12, {QVariantMap{{QStringLiteral("current"), 1}}}));
        sendQuery(query(QStringLiteral("callHandler"), QStringLiteral("hideToolbar"), 13, {}));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().toMap().value(QStringLiteral("current")).toInt(), 1);
        QCOMPARE(evaluatedCode(), (QStringList{QStringLiteral("window.hostbridge._host.resolveHandler(12, {\"ok\":true})"),
                                               QStringLiteral("window.hostbridge._host.resolveHandler(13, null)")}));
    }

    void testIgnoredAndUnhandledQueries()
    {
        CefWebViewController controller(true);
        QCoro::waitFor(controller.ready());
        controller.addJavaScriptHandler(QStringLiteral("openLink"), JsHandler::sync([](const QVariantList &) { return QVariant(true); }));
        // openLink is registered at this point, so the wrong type alone has to stop the call;
        // otherwise the handler's true would show up as a script.
        sendQuery(query(QStringLiteral("other"), QStringLiteral("openLink"), 1, {}));
        sendQuery(QString());
        sendQuery(QStringLiteral("not json"));
        QVERIFY(evaluatedCode().isEmpty());
        controller.removeJavaScriptHandler(QStringLiteral("openLink"));
        // An expected message that never arrives fails the test, so this also proves that the
        // query got as far as the handler lookup.
        QTest::ignoreMessage(QtDebugMsg, "unhandled message: handler = openLink");
        sendQuery(query(QStringLiteral("callHandler"), QStringLiteral("openLink"), 2, {}));
        QVERIFY(evaluatedCode().isEmpty());
    }

    void testAsyncFunctionsMatchedById()
    {
        CefWebViewController controller(true);
        QCoro::waitFor(controller.ready());
        AsyncJSHandler handler(&controller);
        const QVariantMap search{{QStringLiteral("searchID"), 4}, {QStringLiteral("text"), QStringLiteral("词")}};
        // Both calls carry the same arguments, so only the generated id can tell them apart.
        auto first = handler.evaluate({search});
        auto second = handler.evaluate({search});
        settle();
        const QStringList codes = evaluatedCode();
        QCOMPARE(codes.size(), 2);
        QList<qint64> ids;
        for (const QString &code : codes) {
            QVERIFY(code.startsWith(u"pelto.callAsyncFunc({") && code.endsWith(u"})"));
            // The text before the opening brace is 20 characters long; dropping it and the closing
            // bracket, 21 in all, leaves the JSON object.
            const QVariantMap call = QJsonDocument::fromJson(code.mid(20, code.size() - 21).toUtf8()).toVariant().toMap();
            QCOMPARE(call.value(QStringLiteral("name")).toString(), QStringLiteral("findText"));
            QCOMPARE(call.value(QStringLiteral("args")).toList().first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("词"));
            ids.append(call.value(QStringLiteral("id")).toLongLong());
            QVERIFY(ids.last() >= 0 && ids.last() < (qint64(1) << 31));
        }
        QVERIFY(ids[0] != ids[1]);

        const auto respond = [](const QVariantList &arguments) {
            // 50 is the id of the page's query; the id of the awaited call travels inside the
            // arguments.
            sendQuery(query(QStringLiteral("callHandler"), QStringLiteral("callAsyncFuncResponse"), 50, arguments));
        };
        respond({});
        // 2147483652 lies outside the id range checked above, so it can match neither call. Like
        // the empty list and the map without an id, it must leave both waiting.
        respond({QVariantMap{{QStringLiteral("id"), 0x7fffffffLL + 5}, {QStringLiteral("result"), 1}}});
        respond({QVariantMap{{QStringLiteral("result"), 1}}});
        QCOMPARE(handler.pendingCount(), 2);
        respond({QVariantMap{{QStringLiteral("id"), ids[1]}, {QStringLiteral("result"), 7}}});
        QVERIFY(!first.isReady());
        QCOMPARE(QCoro::waitFor(second).toInt(), 7);
        respond({QVariantMap{{QStringLiteral("id"), ids[0]}, {QStringLiteral("result"), 3}}});
        QCOMPARE(QCoro::waitFor(first).toInt(), 3);
        QCOMPARE(handler.pendingCount(), 0);
        // A response is itself a handler call, so the page gets an answer to it as well.
        QVERIFY(evaluatedCode().last().endsWith(u"resolveHandler(50, null)"));
    }

    void testScriptValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("script");
        // A real keeps its decimal point even when whole, while the integer 42 is written without
        // one.
        QTest::newRow("real zero") << QVariant(0.0) << QStringLiteral("0.0");
        QTest::newRow("real") << QVariant(0.25) << QStringLiteral("0.25");
        QTest::newRow("integer") << QVariant(42) << QStringLiteral("42");
        QTest::newRow("bool") << QVariant(false) << QStringLiteral("false");
        QTest::newRow("null") << QVariant() << QStringLiteral("null");
        QTest::newRow("text") << QVariant(QStringLiteral("a\"b\\c\n</script>")) << QStringLiteral("\"a\\\"b\\\\c\\n</script>\"");
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("x")}) << QStringLiteral("[1,\"x\"]");
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("enable"), false}}) << QStringLiteral("{\"enable\":false}");
    }
    void testScriptValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, script);
        QCOMPARE(ScriptValue::of(value), script);
    }

    void testAssetUrlsMapToInstalledFolder()
    {
        // The override belongs to WebAssets, not to the controller, and holds until it is cleared
        // below.
        WebAssets::setRootOverride(QStringLiteral("/opt/lq/data/app_assets"));
        CefWebViewController controller(true);
        QCoro::waitFor(controller.ready());
        QCoro::waitFor(controller.loadUrl(QStringLiteral("assets/reader/reader.html")));
        QCoro::waitFor(controller.loadUrl(QStringLiteral("https://example.com/assets/x")));
        const QList<FakeNativeHalf::Call> loads = m_fake->callsOf(QStringLiteral("loadUrl"));
        // A relative address is appended whole to the root, so its own assets folder stays in the
        // path; an address with a scheme passes unchanged.
        QCOMPARE(loads[0].argument.toString(), QStringLiteral("/opt/lq/data/app_assets/assets/reader/reader.html"));
        QCOMPARE(loads[1].argument.toString(), QStringLiteral("https://example.com/assets/x"));
        WebAssets::setRootOverride({});
        QVERIFY(WebAssets::mapUrl(QStringLiteral("assets/reader/bundle.js"))
                    .endsWith(u"/data/app_assets/assets/reader/bundle.js"));
    }

private:
    FakeNativeHalf *m_fake = nullptr;
};

QTEST_MAIN(TestPageProtocol)
#include "test_page_protocol.moc"
