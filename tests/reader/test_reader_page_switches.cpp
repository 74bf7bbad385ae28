/*
 * Shows an article with one picture on a browser page and checks that switching image-less mode on
 * and off in the store hides and shows that picture. The change goes from ReaderSettingProvider to
 * the page while a NativeReader is alive, and the result is read back by script from the computed
 * style. The article is loaded into the controller first, the reader is then built on that
 * controller, and the controller is released once the reader is gone.
 */
#include "recording_page.h"
#include "support/await_task.h"
#include "support/test_env.h"

#include "prefs/app_settings.h"
#include "prefs/preference.h"
#include "reader/native_reader.h"
#include "reader/prepared_reader_view.h"
#include "reader/reader_content_controller.h"
#include "store/providers/reader_setting_provider.h"
#include "webview/qt_web_engine_native_half.h"
#include "webview/web_view_channels.h"

#include <QApplication>
#include <QTest>

namespace {

// A picture the page shows as it is, with no server behind it.
const QString kPicture = QStringLiteral(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

} // namespace

// The image-less switch on the real reader page in a headless browser: the open page follows
// the store while a reader shows it.
class TestReaderPageSwitches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QtWebEngineNativeHalf::install();
        m_env = std::make_unique<TestEnv>();
        Preference::init();
        AppSettings::animationDisabled.set(true);
    }
    void cleanupTestCase()
    {
        m_env.reset();
        WebViewChannels::install(nullptr);
    }

    void testImagelessModeReachesTheOpenPage()
    {
        // The provider is one shared object, so the switch is put into a known state before the
        // page is made.
        ReaderSettingProvider *typography = ReaderSettingProvider::instance();
        typography->setImagelessMode(false);
        RecordingServices services;
        const std::shared_ptr<PreparedReaderView> view = PreparedReaderView::create(&services);
        QVERIFY(QTest::qWaitFor([&view] { return view->isReady(); }, 60000));
        auto *controller = new ReaderContentController(view, nullptr);
        Article article;
        article.id = 1;
        article.title = QStringLiteral("有图的文章");
        article.parsedContent = QStringLiteral("<p>图在下面。</p><p><img src=\"%1\" width=\"40\" height=\"40\"></p>").arg(kPicture);
        awaitTask(controller->showArticle(UnmodifiableArticle(std::make_shared<const Article>(article)), std::nullopt, std::nullopt));
        {
            NativeReader reader(controller);
            // Gives one bool for each image in the article, true while its computed display is not
            // none. One picture means a list of one entry.
            const auto picturesShown = [&view] {
                return awaitTask(view->page()->evaluateJavascript(QStringLiteral(
                                     "Array.from(document.querySelectorAll('#pelto-content img')).map(i => getComputedStyle(i).display !== 'none')")))
                    .toList();
            };
            // The page applies a switch in its own time, so the list is polled until it matches.
            QTRY_COMPARE(picturesShown(), QVariantList{true});
            typography->setImagelessMode(true);
            QTRY_COMPARE(picturesShown(), QVariantList{false});
            typography->setImagelessMode(false);
            QTRY_COMPARE(picturesShown(), QVariantList{true});
        }
        controller->releaseFromOwner();
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestReaderPageSwitches test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_reader_page_switches.moc"
