/*
 * Tests the search page and the result list against a database in a temporary environment. Two
 * tests hand results straight to a SearchResultView and watch which rows get read or measured. The
 * others build a SearchPage after setContext has chosen a wide or narrow window, drive it with
 * keys and clicks, and read the outcome from the search history, the app state, the panel's
 * controllers or the collected toasts. These are shared objects, so setup reloads them from a new
 * database and teardown clears the search result and the history before closing it.
 */
#include "main/search_page.h"

#include "db/article_db.h"
#include "main/search_result_view.h"
#include "model/uuid_generator.h"
#include "store/search/search_engine.h"
#include "store/search/search_result_delegates.h"

#include "db/session_database.h"
#include "notices/toast.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/providers/category_provider.h"
#include "store/providers/search_history_provider.h"
#include "store/search/search_panel_controller.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// A name in the history is the tests' evidence that a search ran, so an empty list stands for no
// search yet.
QStringList history()
{
    QStringList names;
    for (const SearchHistory &entry : SearchHistoryProvider::instance()->list())
        names.append(entry.name);
    return names;
}

// Returns the first visible match, or null. A widget is visible only when its ancestors are shown
// too, so the page must be shown before anything is looked up.
template<typename W>
W *childWithText(QWidget *root, const QString &text)
{
    for (W *widget : root->findChildren<W *>()) {
        if (widget->text() == text && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The shown chip of that text is there and enabled or not, as asked.
bool chipEnabled(QWidget *root, const QString &text, bool enabled)
{
    // A missing chip gives false for either value of enabled, so asking for a disabled chip also
    // proves that it is there.
    const QLabel *chip = childWithText<QLabel>(root, text);
    return chip && chip->isEnabled() == enabled;
}

// Waits after the last key as well, so on return a full gap has passed since the final character.
// toLatin1 suits the plain letters typed here; a character outside Latin-1 would become 0.
void typeSlowly(QLineEdit *field, const QString &text, int gapMs)
{
    for (QChar c : text) {
        QTest::keyClick(field, c.toLatin1());
        QTest::qWait(gapMs);
    }
}

} // namespace

class TestSearchPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
        Preference::init();
        SettingsProvider::instance()->reload();
        // The history is stored in this database, so it has to be open before the provider loads.
        SessionDb::initDatabase(m_env->filePath(QStringLiteral("page.db")));
        SearchHistoryProvider::instance()->load();
        CategoryProvider::instance()->load(true);
        m_toasts.clear();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request.message); });
    }
    void cleanup()
    {
        // The app state outlives the test, so the result is taken out of it while the database is
        // still open.
        AppStateController::instance()->setSearchResult(QString(), nullptr);
        SearchHistoryProvider::instance()->reset();
        SessionDb::close();
        m_env.reset();
    }

    // A long result shows its first rows without reading the rest: a row's text is read when
    // the row comes into view.
    void testLongResultReadsOnlyTheRowsShown()
    {
        constexpr int kRows = 300;
        for (int i = 0; i < kRows; ++i) {
            Article article;
            article.uuid = uuidGenerator();
            article.link = QStringLiteral("https://example.com/") + article.uuid;
            article.title = QStringLiteral("第 %1 篇").arg(i);
            article.contextText = QStringLiteral("城市的河流两岸，第 %1 段。").arg(i);
            article.createdAt = 1'000 + i;
            ArticleDB::create(article);
        }
        SearchEngine::ArticleRequest request;
        request.databasePath = SessionDb::handle().path();
        request.query = QStringLiteral("河流");
        auto result = std::make_shared<NotRecycledArticleSearchDelegates>(SearchEngine::articleColumn(request.query), request.query,
                                                                          SearchFields::kAll, nullptr);
        result->setResults(SearchEngine::findArticles(request));
        QCOMPARE(result->count(), kRows);
        // The row is tested first, so resultAt is asked only about a row that was already read and
        // the check cannot cause the read it looks for.
        const auto measured = [&result](int row) { return result->isRowRead(row) && result->resultAt(row).contentSnippet.has_value(); };
        SearchResultView view;
        view.resize(360, 600);
        // SearchResultView has its own show(result), which hides QWidget's show() in C++, so the
        // plain one is called through the base class.
        static_cast<QWidget &>(view).show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.show(result.get());
        QTRY_VERIFY(measured(0));
        // Leaves time for any unwanted reading in the background to show up before the two checks
        // that must find nothing.
        QTest::qWait(100);
        QVERIFY(!measured(kRows / 2));
        QVERIFY(!measured(kRows - 1));
        // Typing ahead over the list looks at the rows read, not the whole result.
        view.listView()->setFocus();
        QTest::keyClicks(view.listView(), QStringLiteral("z"));
        QVERIFY(!result->isRowRead(kRows / 2));
        view.listView()->scrollToBottom();
        QTRY_VERIFY(measured(kRows - 1));
        // Jumping to the end reads the last rows but not those passed over: row 150 of 300 is
        // still unread.
        QVERIFY(!measured(kRows / 2));
    }

    // Marks have rows of their own height: a long result is measured a batch at a time, so the
    // first rows show without the window waiting for thousands of layouts.
    void testLongMarkResultIsMeasuredInBatches()
    {
        constexpr int kRows = 3000;
        // The view gets a plain pointer to these results. They are declared before it and so are
        // destroyed after it.
        MarkNoteSearchDelegates result(SearchEngine::markNoteColumn(QStringLiteral("河流")), {});
        QList<MarkNoteSearchResult> rows;
        for (int i = 0; i < kRows; ++i) {
            MarkNoteSearchResult row;
            row.markNote.id = i + 1;
            // The text is repeated one to four times and every third mark has no note, so the rows
            // differ in height and one measured height cannot serve them all.
            row.markNote.text = QStringLiteral("城市的河流两岸，第 %1 段。").arg(i).repeated(1 + i % 4);
            row.markNote.note = i % 3 == 0 ? QString() : QStringLiteral("笔记 %1").arg(i);
            rows.append(row);
        }
        result.setResults(rows);
        const auto measured = [&result](int row) { return result.resultAt(row).highlightedText.has_value(); };
        SearchResultView view;
        view.resize(360, 600);
        static_cast<QWidget &>(view).show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.show(&result);
        QTRY_VERIFY(measured(0));
        // Row 0 is ready while row 2999 is not, so the measuring was not done in one go.
        QVERIFY(!measured(kRows - 1));
        // Nothing scrolls here: the remaining batches run from the event loop that this wait keeps
        // turning, hence the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(measured(kRows - 1), 20000);
    }

    void testWideTypingWithinThePauseRunsOneSearch()
    {
        MainLayoutController::setContext(this, QSize(1000, 700));
        SearchPage page;
        page.resize(300, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.queryField()->hasFocus());
        typeSlowly(page.queryField(), QStringLiteral("abc"), 150);
        // The last key was 150 ms ago, which must still be within the pause. A search for each key
        // would have left a, ab and abc in the history.
        QVERIFY(history().isEmpty());
        QTRY_COMPARE(history(), QStringList{QStringLiteral("abc")});
        // Waits out another full pause, so a late second search would show in the history.
        QTest::qWait(SearchPage::kDebounceMs + 100);
        QCOMPARE(history(), QStringList{QStringLiteral("abc")});
        QCOMPARE(AppStateController::instance()->name(), QStringLiteral("包含\"abc\"的文章"));
    }

    void testNarrowSearchesOnlyOnSubmit()
    {
        MainLayoutController::setContext(this, QSize(600, 700));
        SearchPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(300);
        QTest::keyClicks(page.queryField(), QStringLiteral("abc"));
        // Longer than the pause that starts a search in a wide window, so the empty history shows
        // that typing alone starts none here.
        QTest::qWait(SearchPage::kDebounceMs + 200);
        QVERIFY(history().isEmpty());
        QTest::keyClick(page.queryField(), Qt::Key_Return);
        // Compared without retrying: the search is entered in the history before the key press
        // returns.
        QCOMPARE(history(), QStringList{QStringLiteral("abc")});
        QCOMPARE(page.lastQuery(), QStringLiteral("abc"));
    }

    void testTheLastFieldStaysTicked()
    {
        MainLayoutController::setContext(this, QSize(1000, 700));
        SearchPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Unticking the title and the body leaves the summary as the only field.
        for (const QString &name : {QStringLiteral("标题"), QStringLiteral("正文")})
            childWithText<QCheckBox>(&page, name)->click();
        QCOMPARE(page.panel()->options()->fields(), SearchFields::kSummary);
        QCheckBox *summary = childWithText<QCheckBox>(&page, QStringLiteral("摘要"));
        summary->click();
        // The click would have unticked the box, so both the box and the options must still hold
        // the summary, and they must agree.
        QVERIFY(summary->isChecked());
        QCOMPARE(page.panel()->options()->fields(), SearchFields::kSummary);
        QTRY_COMPARE(m_toasts, QStringList{QStringLiteral("必须搜索至少一个字段")});
        // Marks have no fields to choose.
        page.panel()->options()->setSearchType(SearchType::MarkNote);
        // Holds whether the box was removed or only hidden, since the lookup skips hidden widgets.
        QVERIFY(!childWithText<QCheckBox>(&page, QStringLiteral("摘要")));
    }

    void testModeAllMakesNoCategoryInert()
    {
        MainLayoutController::setContext(this, QSize(1000, 700));
        CategoryProvider::instance()->create(QStringLiteral("历史"), QColor(Qt::red));
        SearchPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel *none = childWithText<QLabel>(&page, QStringLiteral("无分类文章"));
        QVERIFY(chipEnabled(&page, QStringLiteral("无分类文章"), true));
        QTest::mouseClick(none, Qt::LeftButton);
        SelectableFilterController *filter = page.panel()->categoryFilter();
        QVERIFY(filter->includeNoValues());
        // Mode All suspends the no-category choice without erasing it. The filter answers at once,
        // while the chip may follow later, so only the chip is waited for.
        filter->setMode(ArrayMatch::All);
        QTRY_VERIFY(chipEnabled(&page, QStringLiteral("无分类文章"), false));
        QVERIFY(!filter->includeNoValues());
        // A click on the inert chip must not change the suspended choice either; if it did, the
        // last check of this test would find the choice switched off.
        QTest::mouseClick(childWithText<QLabel>(&page, QStringLiteral("无分类文章")), Qt::LeftButton);
        QVERIFY(!filter->includeNoValues());
        filter->setMode(ArrayMatch::Any);
        // Back in Any, the chip shows the choice it had.
        QTRY_VERIFY(chipEnabled(&page, QStringLiteral("无分类文章"), true));
        QVERIFY(filter->includeNoValues());
    }

    void testHistoryChipFillsTheFieldAndLongPressRemovesIt()
    {
        MainLayoutController::setContext(this, QSize(600, 700));
        // Added before the page is built, so the page starts with a history chip and without the
        // text for an empty history.
        SearchHistoryProvider::instance()->add(QStringLiteral("旧词"));
        SearchPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!childWithText<QLabel>(&page, QStringLiteral("无历史记录")));
        QLabel *chip = childWithText<QLabel>(&page, QStringLiteral("旧词"));
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(page.queryField()->text(), QStringLiteral("旧词"));
        // The hold can destroy the chip while the button is still down. The guarded pointer turns
        // null then, and no release is sent to a dead widget.
        const QPointer<QLabel> held(chip);
        QTest::mousePress(chip, Qt::LeftButton);
        // The press has to outlast the hold time, and qWait keeps the event loop running so that
        // the hold can be noticed.
        QTest::qWait(700);
        // The hold removed the entry, and its chip went with it.
        if (held)
            QTest::mouseRelease(held, Qt::LeftButton);
        QTRY_VERIFY(history().isEmpty());
        QTRY_VERIFY(childWithText<QLabel>(&page, QStringLiteral("无历史记录")));
        // Asks the table itself, so the entry must be gone from the database and not just from the
        // provider's list.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM search_history")).toInt(), 0);
    }

private:
    std::unique_ptr<TestEnv> m_env;
    // Only the message texts, in the order they were requested; setup empties the list before each
    // test.
    QStringList m_toasts;
};

QTEST_MAIN(TestSearchPage)
#include "test_search_page.moc"
