/*
 * Checks how NativeReader and its controller drive the page, using a RecordingPage that notes
 * scripts and handlers in place of a browser. Each test builds a Screen, which has an article
 * already shown, and puts a reader on its controller. The tests then act on the reader, the page
 * controller or the shared settings and compare the recorded scripts, the widgets or the writes
 * noted by the services. The reader must be destroyed before the Screen, whose controller it uses.
 */
#include "recording_page.h"
#include "support/await_task.h"
#include "support/test_env.h"

#include "prefs/preference.h"

#include "prefs/app_settings.h"
#include "prefs/reader_settings.h"
#include "reader/native_reader.h"
#include "reader/prepared_reader_view.h"
#include "reader/reader_content_controller.h"
#include "reader/reader_page_controller.h"
#include "reader/reader_page_handlers.h"
#include "store/providers/reader_setting_provider.h"
#include "ui/controls/icon_button.h"

#include <QLabel>
#include <QTest>

namespace {

// Member order matters here: the view takes the addresses of page and services, and the controller
// takes the view, so they are built in that order and the page outlives the view.
struct Screen {
    RecordingPage page;
    RecordingServices services;
    std::shared_ptr<PreparedReaderView> view = std::make_shared<PreparedReaderView>(&page, nullptr, &services);
    ReaderContentController *controller = new ReaderContentController(view, nullptr);

    Screen()
    {
        Article article;
        article.id = 1;
        // The article starts at 0.2 while the page answers 0.6 below, so a saved 0.6 can only have
        // come from the page.
        article.read = 0.2;
        article.parsedContent = QStringLiteral("<p>x</p>");
        awaitTask(controller->showArticle(UnmodifiableArticle(std::make_shared<const Article>(article)), std::nullopt, std::nullopt));
        page.answer = [](const QString &script) { return script == u"pelto.getScrollPercentage()" ? QVariant(0.6) : QVariant(); };
    }
    // The destructor body runs before the members are destroyed, so the controller is released
    // while the page and the services still exist.
    ~Screen() { controller->releaseFromOwner(); }
};

QList<IconButton *> buttonsOf(NativeReader &reader)
{
    return reader.bottomControls()->findChildren<IconButton *>();
}

} // namespace

class TestReaderScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::init();
        // Without animation the tests can compare positions right after a call, with no waiting.
        AppSettings::animationDisabled.set(true);
    }
    void cleanup() { m_env.reset(); }

    void testPageRegistersItsHandlers()
    {
        Screen s;
        {
            NativeReader reader(s.controller);
            for (const QString &name : ReaderPageHandlers::names())
                QVERIFY2(s.page.handlers.contains(name), qPrintable(name));
            QVERIFY(s.page.handlers.contains(QStringLiteral("callAsyncFuncResponse")));
        }
        // The inner scope has destroyed the reader by now, and its handlers must have left the
        // page with it.
        QVERIFY(s.page.handlers.isEmpty());
    }

    void testBottomControlsFollowThePages()
    {
        Screen s;
        NativeReader reader(s.controller);
        reader.resize(800, 600);
        reader.show();
        QCOMPARE(buttonsOf(reader).size(), 1); // scroll to top while not paged
        QCOMPARE(buttonsOf(reader).first()->objectName(), QStringLiteral("readerScrollTop"));
        reader.showToolbar(false, true);
        QVERIFY(buttonsOf(reader).isEmpty()); // paged, one page: no page control
        // Five pages with the second one current: now there is something to page through, so the
        // single button comes back and the label reads 2 of 5.
        reader.pageController()->resetByWebview({{QStringLiteral("total"), 5}, {QStringLiteral("current"), 2}});
        QCOMPARE(buttonsOf(reader).size(), 1);
        QTest::mouseClick(buttonsOf(reader).first(), Qt::LeftButton);
        auto *text = reader.bottomControls()->findChild<QLabel *>(QStringLiteral("readerPageText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("第 2 页，共 5 页"));
        // Setting the page from the native side has to do both: send the page its goto script and
        // update the label that is already open.
        reader.pageController()->setCurrent(4);
        QCOMPARE(s.page.scripts.last(), QStringLiteral("pelto.gotoPage(4)"));
        QCOMPARE(text->text(), QStringLiteral("第 4 页，共 5 页"));
    }

    void testPinnedToolbarMovesThePageDown()
    {
        for (const bool pinned : {true, false}) {
            // Set before the reader is built, so that it starts out with this value.
            ReaderSettings::pinReaderToolbar.set(pinned);
            Screen s;
            NativeReader reader(s.controller);
            reader.resize(800, 600);
            reader.show();
            // A pinned toolbar pushes the page down by its own height and stays at 0 when asked to
            // hide. An unpinned one lies over the page and moves up by three heights.
            QCOMPARE(reader.pageSurface()->y(), pinned ? NativeReader::kToolbarHeight : 0);
            reader.hideToolbar();
            QCOMPARE(reader.toolbar()->y(), pinned ? 0 : -3 * NativeReader::kToolbarHeight);
        }
    }

    void testClosingSavesBeforeClearing()
    {
        Screen s;
        // Building and deleting the reader at once is the whole act of closing; what follows runs
        // on the controller, which is still alive.
        delete new NativeReader(s.controller);
        QTRY_VERIFY(s.page.scripts.contains(QStringLiteral("pelto.clear();")));
        const qsizetype read = s.page.scripts.indexOf(QStringLiteral("pelto.getScrollPercentage()"));
        // indexOf gives -1 for a missing script, which would pass the order check below, so
        // presence is checked first.
        QVERIFY(read >= 0);
        QVERIFY(read < s.page.scripts.indexOf(QStringLiteral("pelto.clear();")));
        QCOMPARE(s.services.writes.size(), 1);
        QCOMPARE(s.services.writes.first().progress, 0.6);
        QVERIFY(!s.controller->articleProvider());
    }

    // The two page switches: a page that becomes ready gets those that are on; while a reader
    // shows it, every change of the store reaches it.
    void testPageSwitchesFollowTheStore()
    {
        ReaderSettingProvider *typography = ReaderSettingProvider::instance();
        // One switch is on and the other off before the page is ready, so the first push shows
        // both cases: true is sent, and off sends nothing.
        typography->setTouchForPagination(true);
        typography->setImagelessMode(false);
        Screen s;
        s.view->onLoadingProgress(1.0);
        QTRY_VERIFY(s.view->isReady());
        QCOMPARE(s.page.callsOf(QStringLiteral("pelto.setTouchForPagination(")), QStringList{QStringLiteral("pelto.setTouchForPagination(true);")});
        QVERIFY(s.page.callsOf(QStringLiteral("pelto.setImagelessMode(")).isEmpty());

        NativeReader reader(s.controller);
        typography->setImagelessMode(true);
        // The whole list is compared, so building the reader must not have pushed this switch a
        // second time.
        QCOMPARE(s.page.callsOf(QStringLiteral("pelto.setImagelessMode(")), QStringList{QStringLiteral("pelto.setImagelessMode(true);")});
        typography->setTouchForPagination(false);
        QCOMPARE(s.page.callsOf(QStringLiteral("pelto.setTouchForPagination(")).last(), QStringLiteral("pelto.setTouchForPagination(false);"));
        // Another setting leaves the switches alone.
        const qsizetype pushed = s.page.callsOf(QStringLiteral("pelto.setImagelessMode(")).size();
        // Adding one to the present size makes sure that the setting really changes.
        typography->setFontSize(typography->fontSize() + 1);
        QCOMPARE(s.page.callsOf(QStringLiteral("pelto.setImagelessMode(")).size(), pushed);
        // Puts the shared provider back to images on.
        typography->setImagelessMode(false);
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestReaderScreen)
#include "test_reader_screen.moc"
