#include "store/ops_fixture.h"

#include "store/layout/main_layout_controller.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/read_history_stores.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

// Opens when the test says so; any number of waiters.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool open = false;
    void release()
    {
        open = true;
        Q_EMIT opened();
    }
    Task<> wait()
    {
        if (!open)
            co_await qCoro(this, &Gate::opened);
    }
Q_SIGNALS:
    void opened();
};

class GatedPage : public PreparedReaderPage
{
public:
    Gate gate;
    Task<> waitReady() override { co_await gate.wait(); }
};

// The pool: one page prepared on demand, readers made on it recorded.
class RecordingPreparer : public ReaderViewPreparer
{
public:
    std::shared_ptr<GatedPage> page = std::make_shared<GatedPage>();
    std::shared_ptr<RecordingReader> reader = std::make_shared<RecordingReader>();
    int taken = 0;
    int putBack_ = 0;
    int made = 0;

    std::shared_ptr<PreparedReaderPage> getPrepared() override
    {
        ++taken;
        return page;
    }
    void putBack(std::shared_ptr<PreparedReaderPage>) override { ++putBack_; }
    std::shared_ptr<OpenedArticleReader> makeReader(std::shared_ptr<PreparedReaderPage>) override
    {
        ++made;
        return reader;
    }
};

class SearchStandIn : public SearchResultDelegates
{
public:
    int count() const override { return 0; }
    QString titleAt(int) const override { return {}; }
};

class MarkNotesStandIn : public MarkNoteListContent
{
public:
    int count() const override { return 0; }
    QString titleAt(int) const override { return {}; }
};

namespace {

UnmodifiableArticle articleWithID(qint64 id)
{
    auto article = std::make_shared<Article>();
    article->id = id;
    return UnmodifiableArticle(article);
}

AppStateController *app()
{
    return AppStateController::instance();
}

} // namespace

class TestAppStateController : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;
    QObject m_screen;

    void setWindowWidth(int width) { MainLayoutController::setContext(&m_screen, QSize(width, 720)); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<OpsFixture>();
        setWindowWidth(1280);
        MainLayoutController::instance()->focusCategoryMenu();
    }
    void cleanup()
    {
        app()->setReaderViewPreparer(nullptr);
        BulkModeProvider::instance()->exitBulkMode();
        f.reset();
    }

    // Re-opening the shown article saves nothing, ends the search and shows it again.
    void testReopeningTheShownArticle()
    {
        f->reader->shown = 5;
        f->reader->searchText = true;
        awaitTask(app()->openArticleWithNativeReader(articleWithID(5)));
        QCOMPARE(f->reader->calls, (QStringList{"endSearch", "show 5"}));
        QVERIFY(!f->reader->hasSearchText());
        QCOMPARE(app()->currentArticleID(), std::optional<qint64>(5));
    }

    void testOpeningAnotherArticleSavesTheShownOneFirst()
    {
        f->reader->shown = 1;
        QSignalSpy notified(app(), &AppStateController::changed);
        awaitTask(app()->openArticleWithNativeReader(articleWithID(2)));
        QCOMPARE(f->reader->calls, (QStringList{"save 1", "endSearch", "show 2"}));
        QCOMPARE(notified.size(), 1);
        // Wide: the columns stay.
        QVERIFY(MainLayoutController::instance()->isCategoryMenuShow());
    }

    // With an initial search text one drawn id reaches the search and the render; an earlier
    // search with text keeps the shown article's progress from being saved.
    void testOpeningWithASearchText()
    {
        f->reader->shown = 1;
        f->reader->searchText = true;
        awaitTask(app()->openArticleWithNativeReader(articleWithID(2), ReaderLocation::percentage(0.5), QStringLiteral("关键")));
        QCOMPARE(f->reader->calls, (QStringList{"endSearch", "search 关键", "show 2"}));
        QCOMPARE(f->reader->searchIDs.size(), 2);
        QVERIFY(f->reader->searchIDs.at(0).has_value());
        QCOMPARE(f->reader->searchIDs.at(0), f->reader->searchIDs.at(1));
        // Without a text there is no id.
        f->reader->searchIDs.clear();
        awaitTask(app()->openArticleWithNativeReader(articleWithID(3)));
        QCOMPARE(f->reader->searchIDs, (QList<std::optional<quint32>>{std::nullopt}));
    }

    void testOpeningOnANarrowWindowFocusesTheReader()
    {
        setWindowWidth(600);
        f->reader->shown = 1;
        awaitTask(app()->openArticleWithNativeReader(articleWithID(1)));
        QVERIFY(!MainLayoutController::instance()->isCategoryMenuShow());
        QVERIFY(!MainLayoutController::instance()->isArticleListShow());
    }

    // Two opens while the first page is prepared share it: one page, one reader, nothing
    // left over; the later article is the one shown.
    void testTwoOpensShareOnePreparation()
    {
        app()->setOpenedReader(nullptr);
        RecordingPreparer preparer;
        app()->setReaderViewPreparer(&preparer);
        Task<> first = app()->openArticleWithNativeReader(articleWithID(1));
        Task<> second = app()->openArticleWithNativeReader(articleWithID(2));
        QVERIFY(!app()->openedReader());
        preparer.page->gate.release();
        awaitTask(std::move(first));
        awaitTask(std::move(second));
        QCOMPARE(preparer.taken, 1);
        QCOMPARE(preparer.made, 1);
        QCOMPARE(preparer.putBack_, 0);
        QCOMPARE(app()->openedReader(), preparer.reader.get());
        QCOMPARE(preparer.reader->calls, (QStringList{"endSearch", "show 1", "save 1", "endSearch", "show 2"}));
        QCOMPARE(app()->currentArticleID(), std::optional<qint64>(2));
    }

    // A login change meanwhile: the open for the old account ends, the page waits for the next.
    void testAnOpenBeforeALoginChangeEnds()
    {
        app()->setOpenedReader(nullptr);
        RecordingPreparer preparer;
        app()->setReaderViewPreparer(&preparer);
        Task<> open = app()->openArticleWithNativeReader(articleWithID(1));
        awaitTask(app()->resetForNewLogin());
        preparer.page->gate.release();
        awaitTask(std::move(open));
        QVERIFY(!app()->openedReader());
        awaitTask(app()->openArticleWithNativeReader(articleWithID(2)));
        QCOMPARE(preparer.taken, 1);
        QCOMPARE(preparer.reader->calls, (QStringList{"endSearch", "show 2"}));
    }

    // The old account's page is let go, not pooled; both side columns return.
    void testResetForNewLoginDisposesTheReaderPage()
    {
        f->reader->shown = 1;
        MainLayoutController::instance()->focusReader();
        awaitTask(app()->resetForNewLogin());
        QCOMPARE(f->reader->pagesDisposed, 1);
        QCOMPARE(f->reader->pagesReturned, 0);
        QVERIFY(!app()->openedReader());
        QVERIFY(!app()->currentArticleID());
        QVERIFY(MainLayoutController::instance()->isCategoryMenuShow());
        QVERIFY(MainLayoutController::instance()->isArticleListShow());
    }

    // Nothing awaits init: a failing first page is logged, the "all" list stays, unloaded,
    // and loads on the next reload.
    void testAFailingStartListLoadIsCaught()
    {
        const qint64 id = f->insert({});
        ArticleStore *before = app()->articleStore();
        SessionDb::close();
        awaitTask(app()->init());
        QCOMPARE(app()->articleStore(), before);
        QCOMPARE(app()->articleStore()->length(), 0);
        SessionDb::initDatabase(f->env.filePath(QStringLiteral("ops.db")));
        awaitTask(app()->articleStore()->reload());
        QVERIFY(app()->articleStore()->containsArticle(id));
    }

    // Every list switch leaves bulk mode; on a narrow window it brings the list forward, but
    // the start list does not move the focus.
    void testListSwitchesLeaveBulkModeAndFocusTheList()
    {
        setWindowWidth(600);
        MainLayoutController *layout = MainLayoutController::instance();
        BulkModeProvider *bulk = BulkModeProvider::instance();
        const auto enterBulk = [&] { bulk->enterBulkMode(app()->articleStoreShared(), [](QWidget *) { return nullptr; }); };

        enterBulk();
        awaitTask(app()->setArticleStoreToDefault());
        QVERIFY(!bulk->isBulkMode());
        QVERIFY(layout->isCategoryMenuShow());

        enterBulk();
        app()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        QVERIFY(!bulk->isBulkMode());
        QVERIFY(!layout->isCategoryMenuShow());

        layout->focusCategoryMenu();
        enterBulk();
        const auto search = std::make_shared<SearchStandIn>();
        app()->setSearchResult(QStringLiteral("搜索"), search);
        QVERIFY(!bulk->isBulkMode());
        QVERIFY(!layout->isCategoryMenuShow());
        QCOMPARE(app()->resortableList(), search.get());
        QCOMPARE(app()->icon(), ListIcon::Search);

        const auto notes = std::make_shared<MarkNotesStandIn>();
        app()->setMarkNotehResult(QStringLiteral("标注"), notes);
        QVERIFY(!app()->searchResult());
        QCOMPARE(app()->resortableList(), notes.get());
        QCOMPARE(app()->name(), QStringLiteral("标注"));
        app()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        QVERIFY(!app()->markNoteStore());
        QCOMPARE(app()->resortableList(), app()->articleStore());
    }
};

QTEST_GUILESS_MAIN(TestAppStateController)
#include "test_app_state_controller.moc"
