/*
 * Tests the widget that shows a web view, using the fake native half and its log of calls. The
 * widget can make its own controller or be given one, and that decides what its destruction does:
 * its own controller is disposed, a given one is only detached and stays usable. Progress reports
 * from the browser are checked on their way to the widget's callback.
 */
#include "fake_native_half.h"
#include "webview/cef_web_view_controller.h"
#include "webview/web_view_adapter.h"

#include <QApplication>
#include <QCoroTask>
#include <QTest>

namespace {
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

class TestWebViewAdapter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fake = installFakeNativeHalf();
        m_fake->autoCreate = true;
    }

    void testOwnControllerIsDisposedGivenOneKept()
    {
        {
            CefWebViewController *created = nullptr;
            auto *own = new WebViewAdpater({.controller = nullptr,
                                            .initialUrl = QStringLiteral("https://example.com/"),
                                            .onWebViewCreated = [&created](CefWebViewController *c) { created = c; },
                                            .onProgress = {}});
            own->show();
            QTRY_VERIFY(created);
            QVERIFY(own->ownsController());
            QTRY_COMPARE(m_fake->callsOf(QStringLiteral("loadUrl")).size(), 1);
            QCOMPARE(m_fake->callsOf(QStringLiteral("createBrowser")).first().argument.toMap().value(QStringLiteral("headless")).toBool(), false);
            // Ending the browser may take further turns of the event loop after the widget is
            // gone, hence the settle.
            delete own;
            settle();
            QCOMPARE(m_fake->callsOf(QStringLiteral("dispose")).size(), 1);
        }
        CefWebViewController given(true);
        QCoro::waitFor(given.ready());
        auto *view = new WebViewAdpater({.controller = &given, .initialUrl = {}, .onWebViewCreated = {}, .onProgress = {}});
        view->show();
        QTRY_COMPARE(m_fake->callsOf(QStringLiteral("attachView")).size(), 1); // headless: attached when shown
        delete view;
        settle();
        // The log runs on from the first half of the test, so a count still at 1 means that
        // deleting this view disposed nothing.
        QCOMPARE(m_fake->callsOf(QStringLiteral("dispose")).size(), 1);
        QCOMPARE(m_fake->callsOf(QStringLiteral("deattachView")).size(), 1);
        QVERIFY(!given.webViewController()->isDisposed());
    }

    void testProgressInWholePercent()
    {
        // Declared before the view, so the view is destroyed first and its controller outlives it.
        CefWebViewController given(true);
        QCoro::waitFor(given.ready());
        QList<int> seen;
        WebViewAdpater view({.controller = &given,
                             .initialUrl = {},
                             .onWebViewCreated = {},
                             .onProgress = [&seen](CefWebViewController *, int progress) { seen.append(progress); }});
        FakeNativeHalf::sendEvent(QStringLiteral("webview_cef/1/events"), QStringLiteral("loadingProgressChanged"), 0.999);
        FakeNativeHalf::sendEvent(QStringLiteral("webview_cef/1/events"), QStringLiteral("loadingProgressChanged"), 1.0);
        // Fractions are cut, not rounded: 0.999 is 99.9 percent and gives 99, so 100 appears only
        // at the full 1.0. There is no settle, so the events must arrive synchronously.
        QCOMPARE(seen, (QList<int>{99, 100}));
    }

private:
    FakeNativeHalf *m_fake = nullptr;
};

QTEST_MAIN(TestWebViewAdapter)
#include "test_web_view_adapter.moc"
