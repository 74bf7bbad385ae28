/*
 * Runs TextSearchBar against a recorded page and checks what a search sends, what the counter, the
 * step buttons and the toast show, and what goes into the history. Submitted text goes from the
 * bar through TextFinderController and AsyncJSHandler to the page as a script, and SearchPage
 * sends the number of hits back through the page's response handler. Since that answer comes
 * through the event loop, the tests poll or wait before they compare. Toasts are caught by a
 * presenter that is set for each test.
 */
#include "recording_page.h"
#include "support/await_task.h"
#include "ui/ui_fixture.h"

#include "db/session_database.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "reader/text_finder_controller.h"
#include "reader/text_search_bar.h"
#include "store/providers/message_tip_store.h"
#include "store/providers/search_history_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/text_button.h"
#include "ui/theme/icon_font.h"
#include "ui/navigation/route.h"
#include "webview/async_js_handler.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QTimer>

namespace {

// A page whose findText answers `hits` a moment later, as the real page does.
struct SearchPage {
    // The page comes first because the finder and the handler are built with its address.
    RecordingPage page;
    QVariant hits = 0;
    TextFinderController finder{&page};
    AsyncJSHandler handler{&page};

    SearchPage()
    {
        // The lambda keeps a pointer to this object, so a SearchPage has to stay where it was
        // made.
        page.answer = [this](const QString &script) -> QVariant {
            if (!script.startsWith(u"pelto.callAsyncFunc("))
                return script.startsWith(u"pelto.search.jump(") ? QVariant(QVariantList{}) : QVariant();
            // Takes the JSON argument out of the call: the prefix up to and including the bracket
            // is 20 characters long, and chopped(1) drops the closing bracket.
            const QVariantMap call = QJsonDocument::fromJson(script.mid(20).chopped(1).toUtf8()).toVariant().toMap();
            // The id of the call is sent back with the result, so that the answer can be matched
            // to its request.
            const QVariantMap response{{QStringLiteral("id"), call.value(QStringLiteral("id"))}, {QStringLiteral("result"), hits}};
            // A zero timer fires only once control is back in the event loop, so the caller has
            // finished its call before the answer arrives.
            QTimer::singleShot(0, [this, response] { (void)page.handlers.value(QStringLiteral("callAsyncFuncResponse"))({response}); });
            return {};
        };
        finder.setAsyncJSHandler(&handler);
    }
};

// Presses Return in the field, so the search starts the way a user starts it.
void submit(TextSearchBar *bar, const QString &text)
{
    bar->field()->setText(text);
    QTest::keyClick(bar->field(), Qt::Key_Return);
}

// Searches the route's whole widget tree and returns the first button with exactly this text, or
// null if there is none.
TextButton *buttonLabelled(Route *route, const QString &label)
{
    for (TextButton *button : route->findChildren<TextButton *>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

} // namespace

class TestTextSearchBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_ui = std::make_unique<UiFixture>();
        // The database is opened before the two stores are loaded, and its file lies in the
        // fixture's environment.
        SessionDb::initDatabase(m_ui->env.filePath(QStringLiteral("pelto.db.db")));
        MessageTipStore::instance()->load();
        SearchHistoryProvider::instance()->load();
        // The test object lives through all the tests, so toasts from the one before must be
        // dropped.
        m_toasts.clear();
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request.message); });
    }
    void cleanup()
    {
        // The presenter goes first because it writes into this object. The database is closed
        // before the fixture, whose folder holds its file.
        ToastCenter::instance().setPresenter(nullptr);
        SearchHistoryProvider::instance()->reset();
        SessionDb::close();
        m_ui.reset();
    }

    void testBlanksSendNothing()
    {
        SearchPage s;
        s.finder.presentWidget();
        auto *bar = new TextSearchBar(&s.finder, m_ui->navigator()->basePage());
        bar->show();
        submit(bar, QStringLiteral("   "));
        // Gives a call sent late the time to show up before its absence is checked.
        QTest::qWait(20);
        QVERIFY(s.page.callsOf(QStringLiteral("pelto.callAsyncFunc")).isEmpty());
        QVERIFY(SearchHistoryProvider::instance()->list().isEmpty());
        QCOMPARE(bar->counterText(), QStringLiteral("0/0"));
    }

    void testCounterAndToast_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("toast");
        // Only -1 means that nothing was found and brings the toast; 0 leaves the counter at 0/0
        // in silence.
        QTest::newRow("none") << 0 << QStringLiteral("0/0") << false;
        QTest::newRow("nothing found") << -1 << QStringLiteral("0/0") << true;
        QTest::newRow("one") << 1 << QStringLiteral("1/1") << false;
        QTest::newRow("five") << 5 << QStringLiteral("1/5") << false;
    }
    void testCounterAndToast()
    {
        QFETCH(int, hits);
        QFETCH(QString, counter);
        QFETCH(bool, toast);
        SearchPage s;
        s.hits = hits;
        s.finder.presentWidget();
        auto *bar = new TextSearchBar(&s.finder, m_ui->navigator()->basePage());
        bar->show();
        // The blanks around the word must be gone in the history entry checked below.
        submit(bar, QStringLiteral(" 溪水 "));
        QTRY_COMPARE(s.page.callsOf(QStringLiteral("pelto.callAsyncFunc")).size(), 1);
        QTRY_COMPARE(bar->counterText(), counter);
        // A counter of 0/0 may match before the answer has come, so the wait lets the answer and
        // its toast arrive.
        QTest::qWait(20);
        QCOMPARE(m_toasts, toast ? QStringList{QStringLiteral("没有找到相关结果")} : QStringList());
        QCOMPARE(SearchHistoryProvider::instance()->list().first().name, QStringLiteral("溪水"));
        const auto buttons = bar->findChildren<IconButton *>();
        const int enabledSteps = int(std::count_if(buttons.begin(), buttons.end(), [](IconButton *b) {
            return b->isEnabled() && (b->icon() == Icons::kExpandLess || b->icon() == Icons::kExpandMore);
        }));
        // Stepping needs somewhere to go: with five hits both arrows are enabled, with one hit or
        // none neither is.
        QCOMPARE(enabledSteps, hits >= 2 ? 2 : 0);
    }

    void testSplitSwitchAsksOnce()
    {
        SearchPage s;
        s.finder.presentWidget();
        auto *bar = new TextSearchBar(&s.finder, m_ui->navigator()->basePage());
        bar->show();
        // The button is found by its icon for the on state, so this also checks that splitting
        // starts switched on.
        IconButton *split = nullptr;
        for (IconButton *b : bar->findChildren<IconButton *>()) {
            if (b->icon() == AppGlyphs::material(AppGlyphs::kSplitOn))
                split = b;
        }
        QVERIFY(split);
        QTest::mouseClick(split, Qt::LeftButton);
        QTRY_VERIFY(m_ui->navigator()->topRoute());
        // The press alone changes nothing; the value flips only after a button in the dialog is
        // chosen.
        QCOMPARE(s.finder.splitTextBySpace(), true);
        QTest::mouseClick(buttonLabelled(m_ui->navigator()->topRoute(), QStringLiteral("不再提示")), Qt::LeftButton);
        QTRY_COMPARE(s.finder.splitTextBySpace(), false);
        QTRY_COMPARE(split->icon(), AppGlyphs::material(AppGlyphs::kSplitOff));
        // Chosen not to come again: the next press only flips.
        QTest::mouseClick(split, Qt::LeftButton);
        QTRY_COMPARE(s.finder.splitTextBySpace(), true);
        QVERIFY(!m_ui->navigator()->topRoute());
    }

private:
    std::unique_ptr<UiFixture> m_ui;
    QStringList m_toasts;
};

QTEST_MAIN(TestTextSearchBar)
#include "test_text_search_bar.moc"
