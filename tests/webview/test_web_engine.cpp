/*
 * Runs the controller against a real QtWebEngine browser rather than a fake, so scripts are
 * evaluated, pages load and PDFs are written for real. The native half is installed once for all
 * tests and removed after the last one, while the application object still exists. Each test makes
 * its own controller, waits for ready(), drives it and ends with dispose(). Page events arrive
 * through callbacks on the inner WebViewController, and tests poll for their effects with a time
 * limit.
 */
#include "support/test_env.h"
#include "webview/cef_web_view_controller.h"
#include "webview/qt_web_engine_native_half.h"
#include "webview/web_view_channels.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// Returns standard output only. A program that cannot be started gives an empty text, so a missing
// tool shows up as a failed check in the caller.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString fixtureUrl(const QString &name)
{
    return fixturePath(QStringLiteral("web/") + name);
}
} // namespace

// The channels over QtWebEngine itself, offscreen.
class TestWebEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QtWebEngineNativeHalf::install(); }
    void cleanupTestCase() { WebViewChannels::install(nullptr); }

    void testEvaluation()
    {
        CefWebViewController controller(true);
        QCoro::waitFor(controller.ready());
        QCOMPARE(QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("1+1"))).toInt(), 2);
        const QVariantList list = QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("[1, 'a', {b: null}]"))).toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].toInt(), 1);
        QCOMPARE(list[1].toString(), QStringLiteral("a"));
        QVERIFY(list[2].toMap().value(QStringLiteral("b")).isNull());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error: boom\n  at <.*>:2:\\d+$")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^  throw new Error\\('boom'\\);\n$")));
        QCOMPARE(QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("var a = 1;\n  throw new Error('boom');"))), QVariant());
        QCOMPARE(QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("undefined"))), QVariant());
        QCoro::waitFor(controller.dispose());
    }

    void testPageCallReceivesHandlerValue()
    {
        CefWebViewController controller(true);
        QVariantList received;
        // Handler and callbacks are set before anything is loaded, so a call the page makes while
        // loading already finds them.
        controller.addJavaScriptHandler(QStringLiteral("echo"), JsHandler::sync([&received](const QVariantList &arguments) {
                                            received = arguments;
                                            return QVariant(QVariantMap{{QStringLiteral("doubled"), arguments.value(0).toInt() * 2}});
                                        }));
        QString title;
        QStringList starts;
        controller.webViewController()->onTitleChanged = [&title](QString t) { title = t; };
        controller.webViewController()->onLoadStart = [&starts](QString url) { starts.append(url); };
        QCoro::waitFor(controller.ready());
        QCoro::waitFor(controller.loadUrl(fixtureUrl(QStringLiteral("bridge.html"))));
        // The page reports the answer in its title: it sends 5, the handler doubles it, and 10
        // comes back as JSON. Once this title is seen the handler has run, so the checks below
        // need no wait.
        QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("got {\"doubled\":10}"), 20000);
        QCOMPARE(received, (QVariantList{5, QStringLiteral("x")}));
        QCOMPARE(starts.size(), 1);
        QVERIFY(starts.first().endsWith(u"bridge.html"));
        QCoro::waitFor(controller.dispose());
    }

    void testPrintToPdfPageSize()
    {
        QTemporaryDir dir;
        CefWebViewController controller(true);
        bool loaded = false;
        controller.webViewController()->onLoadEnd = [&loaded](qint64) { loaded = true; };
        QCoro::waitFor(controller.ready());
        QCoro::waitFor(controller.loadUrl(fixtureUrl(QStringLiteral("bridge.html"))));
        // Printing has to wait for the end of the load, as the PDF is later searched for the
        // page's text.
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 20000);
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        // The sizes are in micrometres, so 125000 by 176000 is 125 mm by 176 mm.
        QVERIFY(QCoro::waitFor(controller.printToPDF(path, 125000, 176000)));
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // 125 mm by 176 mm is 354.33 by 498.9 pts; QPageLayout hands QtWebEngine whole points.
        QVERIFY2(qAbs(size.captured(1).toDouble() - 354.33) < 1.0 && qAbs(size.captured(2).toDouble() - 498.9) < 1.0, qPrintable(info));
        // The dash makes pdftotext write to standard output, which is what run returns.
        QVERIFY(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("Bridge test page")));
        QCoro::waitFor(controller.dispose());
    }

    void testViewShownAgainKeepsPage()
    {
        CefWebViewController controller(true);
        int loads = 0;
        controller.webViewController()->onLoadStart = [&loads](QString) { ++loads; };
        QCoro::waitFor(controller.ready());
        QCoro::waitFor(controller.loadUrl(fixtureUrl(QStringLiteral("bridge.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 20000);
        // The marker lives only in the page's script state, so a reload between the rounds would
        // lose it.
        QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("window.marker = 'kept'; document.body.style.background = '#cde'")));

        WebViewController *browser = controller.webViewController();
        QWidget window;
        window.resize(480, 320);
        auto *layout = new QVBoxLayout(&window);
        window.show();
        // The second round is the case of interest: a view that was detached is attached and shown
        // once more.
        for (int round = 0; round < 2; ++round) {
            QCoro::waitFor(browser->attachView());
            QWidget *view = WebViewChannels::instance()->textureWidget(*browser->texture().value());
            QVERIFY(view);
            layout->addWidget(view);
            // Keeps the event loop running so that the page can paint before the window is
            // grabbed.
            QTest::qWait(1500);
            const QString shot = QDir(QStringLiteral(LQ_ARTEFACTS_DIR)).filePath(QStringLiteral("web_view_round_%1.png").arg(round));
            QDir().mkpath(QStringLiteral(LQ_ARTEFACTS_DIR));
            // The picture is only saved for viewing; the check is that it could be written, which
            // needs the folder made first.
            QVERIFY(window.grab().save(shot));
            QCoro::waitFor(browser->deattachView());
            QVERIFY(!WebViewChannels::instance()->textureWidget(browser->browserId()));
        }
        QCOMPARE(loads, 1);
        QCOMPARE(QCoro::waitFor(controller.evaluateJavascript(QStringLiteral("window.marker"))).toString(), QStringLiteral("kept"));
        QCoro::waitFor(controller.dispose());
    }
};

int main(int argc, char **argv)
{
    // Takes effect only when set before the application object is made, so main is written out
    // here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_web_engine.moc"
