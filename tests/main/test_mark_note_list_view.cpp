/*
 * Drives mark-note cards, their list view and the bulk selection bar with synthetic mouse events
 * over a real store and database. Rows are written through MarkNoteStoreManager, loaded with
 * loadMore(true), and handed to a view with setStore; results are then read back from the cards,
 * the store, the shared BulkModeProvider or the collected toasts. Most tests use a counting store
 * that setup registers with the manager and teardown unregisters. The last one uses the shared
 * MarkNoteStore instance instead, because that is the store the list column shows.
 */
#include "store/ops_fixture.h"

#include "db/mark_note_db.h"
#include "main/article_list_column.h"
#include "main/article_list_tool_bar.h"
#include "main/mark_note_list_view.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "pages/cards/mark_note_card.h"
#include "store/lists/read_history_stores.h"
#include "store/marknote/mark_note_store.h"
#include "store/ops/mark_note_store_manager.h"
#include "ui/controls/list_tile.h"
#include "ui/navigation/navigator.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QScrollBar>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts page reads while leaving the rows to the base class. The count goes up before the base
// read is awaited, so a read still in progress is counted too.
class TestStore : public MarkNoteStore
{
public:
    int reads = 0;

protected:
    Task<QList<MarkNote>> readRows(RowsQuery query) override
    {
        ++reads;
        co_return co_await MarkNoteStore::readRows(query);
    }
};

// Hidden labels are included, since findChildren does not look at visibility. A check that a text
// is absent therefore means no label holds it, not merely that it is out of sight.
QStringList labelTexts(const QWidget &root)
{
    QStringList out;
    for (const QLabel *label : root.findChildren<QLabel *>())
        out.append(label->text());
    return out;
}

} // namespace

class TestMarkNoteListView : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpsFixture> m_fx;
    std::unique_ptr<TestStore> m_store;
    QList<ToastRequest> m_toasts;

    // The article UUID does not have to belong to a stored article, which is how a mark of a
    // missing article is made. The start of the mark's own UUID goes into the text, so marks can
    // be told apart in a failing run.
    QString create(const QString &articleUUID, const QString &style, const QString &note = {})
    {
        MarkNote m;
        m.uuid = uuidGenerator();
        m.articleUUID = articleUUID;
        m.text = QStringLiteral("高亮 ") + m.uuid.left(4);
        m.note = note;
        m.style = style;
        MarkNoteStoreManager::createMarkNote(m);
        return m.uuid;
    }
    // Clicks the middle of one bar's hit area, then waits until the store has stopped loading, so
    // a caller can compare the style and the cards straight afterwards.
    void tapBar(MarkNoteListView &view, int index)
    {
        QTest::mouseClick(view.styleFilter(), Qt::LeftButton, {}, view.styleFilter()->barHitArea(index).center());
        QTRY_VERIFY(!m_store->isLoading());
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<OpsFixture>();
        m_store.reset(new TestStore());
        // Registration lets changes made through the manager reach this store; the filter test
        // relies on it when it deletes marks without loading again.
        MarkNoteStoreManager::registerStore(m_store.get());
        m_toasts.clear();
        ToastCenter::instance().setPresenter([this](const ToastRequest &r) { m_toasts.append(r); });
        UiReady::instance().markReady();
    }
    void cleanup()
    {
        // The manager was given a plain pointer, so it must let go of the store before the store
        // is destroyed.
        MarkNoteStoreManager::unregisterStore(m_store.get());
        m_store.reset();
        m_fx.reset();
    }

    // The title line has three cases: no title gives the deleted-article text, a custom title
    // replaces the original when useCustomTitle is set, and showTitle = false leaves the line out.
    void testCardTitleLineAndCopyTemplate()
    {
        auto gone = std::make_shared<MarkNote>();
        gone->text = u"孤立的高亮"_qs;
        MarkNoteCard orphan(gone, {});
        QVERIFY(labelTexts(orphan).contains(u"文章已删除"_qs));

        // Copied from the first mark so that both share the same text, and the two templates below
        // differ only by the note.
        auto kept = std::make_shared<MarkNote>(*gone);
        kept->title = u"原标题"_qs;
        kept->customTitle = u"自定标题"_qs;
        kept->useCustomTitle = true;
        kept->note = u"一条笔记"_qs;
        MarkNoteCard card(kept, {});
        QVERIFY(labelTexts(card).contains(u"《自定标题》"_qs));
        QVERIFY(labelTexts(card).contains(u"一条笔记"_qs));
        MarkNoteCard noTitle(kept, {.showTitle = false});
        QVERIFY(!labelTexts(noTitle).contains(u"《自定标题》"_qs));

        QCOMPARE(MarkNoteCard::textTemplate(*gone), u"--- 标注 ---\n孤立的高亮\n"_qs);
        // The note section follows after a blank line, and only when there is a note; the mark
        // without one ends after its text.
        QCOMPARE(MarkNoteCard::textTemplate(*kept), u"--- 标注 ---\n孤立的高亮\n\n--- 笔记 ---\n一条笔记\n"_qs);
    }

    void testTapOnMarkOfMissingArticleSaysSo()
    {
        // A fresh UUID that no article was inserted under, so the tap finds nothing to open.
        create(uuidGenerator(), u"red"_qs);
        awaitTask(m_store->loadMore(true));
        MarkNoteListView view;
        view.setStore(m_store.get());
        view.resize(320, 600);
        view.show();
        QCOMPARE(view.cards().size(), 1);
        QTest::mouseClick(view.cards().first(), Qt::LeftButton);
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().message, u"文章不存在"_qs);
    }

    // A filter that matches nothing keeps the row; tapping the current bar clears it.
    void testStyleFilterNarrowsAndSecondTapClears()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        create(article, u"yellow"_qs);
        create(article, u"red"_qs);
        awaitTask(m_store->loadMore(true));
        MarkNoteListView view;
        view.setStore(m_store.get());
        view.resize(320, 600);
        view.show();
        QCOMPARE(view.cards().size(), 2);

        // There is one yellow and one red mark, so bar 1 (red) leaves one card, bar 3 leaves none,
        // and a second tap on bar 3 brings both back.
        tapBar(view, 1);
        QCOMPARE(m_store->styleName(), u"red"_qs);
        QCOMPARE(view.cards().size(), 1);
        tapBar(view, 3);
        QCOMPARE(m_store->styleName(), u"mantianxingzi"_qs);
        QCOMPARE(view.cards().size(), 0);
        QVERIFY(view.styleFilter()->isVisible());
        tapBar(view, 3);
        QCOMPARE(m_store->styleName(), QString());
        QCOMPARE(view.cards().size(), 2);

        // No marks and no filter: nothing at all, not even the filter row.
        awaitTask(MarkNoteStoreManager::deleteByIDs(m_store->getAllID()));
        // Nothing is reloaded by hand here: the deletion has to reach the view by way of the
        // registered store.
        QVERIFY(!view.styleFilter()->isVisible());
    }

    // Scrolling near the end loads the next page once; a short page ends the loading.
    void testScrollingLoadsUntilAShortPage()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        for (int i = 0; i < 25; ++i)
            create(article, u"yellow"_qs);
        awaitTask(m_store->loadMore(true));
        MarkNoteListView view;
        view.setStore(m_store.get());
        view.resize(320, 500);
        view.show();
        // Until the cards are laid out the scroll range is empty, and setValue would be clamped to
        // 0 without any scrolling.
        QTRY_VERIFY(view.verticalScrollBar()->maximum() > 0);
        // The first page holds 20 of the 25 marks. The next read brings 5, fewer than a full page,
        // and that is what sets noMore.
        QCOMPARE(m_store->length(), 20);
        // Drops the read of the first page from the count, so the 1 expected below is the
        // scrolling's own.
        m_store->reads = 0;
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QTRY_COMPARE(m_store->length(), 25);
        QVERIFY(m_store->noMore());
        // A second trip to the end must not read again. The short wait gives a stray read time to
        // start before the count is compared.
        view.verticalScrollBar()->setValue(0);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QTest::qWait(20);
        QCOMPARE(m_store->reads, 1);
    }

    // The card menu's first entry enters bulk mode with the card selected; then a tap toggles
    // the selection and a right click opens nothing.
    void testBulkSelectionFromTheCardMenu()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        create(article, u"red"_qs);
        create(article, u"yellow"_qs);
        awaitTask(m_store->loadMore(true));
        Navigator nav;
        auto *view = new MarkNoteListView();
        view->setStore(m_store.get());
        // The card's menu opens inside the navigator, which is why its tiles are searched for
        // under nav and not under the view.
        nav.setBasePage(view);
        nav.resize(1000, 700);
        nav.show();
        auto *card = qobject_cast<MarkNoteCard *>(view->cards().first());
        // Sends the context menu event straight to the widget, with its centre in local and global
        // coordinates. sendEvent returns once the event is handled, so the event can live on the
        // stack.
        const auto rightClick = [](QWidget *target) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, target->rect().center(), target->mapToGlobal(target->rect().center()));
            QApplication::sendEvent(target, &event);
        };
        rightClick(card);
        ListTile *bulk = nullptr;
        // The search sits inside the retried expression, so one statement both waits for the menu
        // and keeps the tile it found.
        QTRY_VERIFY((bulk = [&nav]() -> ListTile * {
            for (ListTile *tile : nav.findChildren<ListTile *>())
                if (tile->isVisible() && tile->title() == u"批量选择"_qs)
                    return tile;
            return nullptr;
        }()));
        // Closing the menu may destroy the tile. The guarded pointer then turns null, and the wait
        // below accepts either a destroyed or a hidden tile.
        QPointer<ListTile> shownBulk(bulk);
        bulk->tap();
        BulkModeProvider *provider = BulkModeProvider::instance();
        QVERIFY(provider->isBulkMode());
        // The selection is kept as database ids, not UUIDs.
        QCOMPARE(provider->allSelected(), QList<qint64>{*card->markNote()->id});
        QTRY_VERIFY(!shownBulk || !shownBulk->isVisible());

        auto *other = qobject_cast<MarkNoteCard *>(view->cards().at(1));
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(provider->totalSelected(), 2);
        // In bulk mode a tap toggles: two were selected, and tapping the first card again leaves
        // only the other one.
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(provider->allSelected(), QList<qint64>{*other->markNote()->id});
        // A menu would add tiles of its own, so an unchanged count after the wait shows that none
        // was opened.
        const int routes = int(nav.findChildren<ListTile *>().size());
        rightClick(other);
        QTest::qWait(50);
        QCOMPARE(int(nav.findChildren<ListTile *>().size()), routes);
        // Only one mark is selected at this point, yet the store offers the ids of both; this is
        // the full set, not the selection.
        QCOMPARE(awaitTask(provider->store()->getAllIDForBulk()).size(), 2);
        // The provider is shared between tests, so bulk mode must not be left on.
        provider->exitBulkMode();
    }

    // With the list column's toolbar present, the card menu's bulk mode brings the mark-note
    // bar: the count follows the selection, and 删除标注 deletes the selected marks after asking.
    void testBulkBarOfMarkNotesInTheToolbar()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        create(article, u"red"_qs);
        create(article, u"yellow"_qs);
        awaitTask(m_store->loadMore(true));
        Navigator nav;
        auto *page = new QWidget();
        auto *column = new QVBoxLayout(page);
        // The toolbar and the list share a parent, but the test passes neither to the other. Bulk
        // mode started from a card still has to bring up the bar.
        auto *bar = new ArticleList::ToolBar(page);
        auto *view = new MarkNoteListView(page);
        column->addWidget(bar);
        column->addWidget(view, 1);
        view->setStore(m_store.get());
        nav.setBasePage(page);
        nav.resize(1000, 700);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        // Matches the whole caption of a visible button. It searches afresh on each call, so no
        // pointer is kept to a button that may since have been replaced.
        const auto shown = [&nav](const QString &text) -> QAbstractButton * {
            for (QAbstractButton *button : nav.findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text() == text)
                    return button;
            return nullptr;
        };
        // Needs the bulk bar to exist, so it is called only after the wait for the bar. An empty
        // string means no count label was found.
        const auto countText = [bar] {
            for (const QLabel *label : bar->bulkBar()->findChildren<QLabel *>())
                if (label->text().startsWith(u"选中"))
                    return label->text();
            return QString();
        };

        auto *card = qobject_cast<MarkNoteCard *>(view->cards().first());
        QContextMenuEvent event(QContextMenuEvent::Mouse, card->rect().center(), card->mapToGlobal(card->rect().center()));
        QApplication::sendEvent(card, &event);
        ListTile *bulk = nullptr;
        QTRY_VERIFY((bulk = [&nav]() -> ListTile * {
            for (ListTile *tile : nav.findChildren<ListTile *>())
                if (tile->isVisible() && tile->title() == u"批量选择"_qs)
                    return tile;
            return nullptr;
        }()));
        bulk->tap();
        QVERIFY(BulkModeProvider::instance()->isBulkMode());
        QTRY_VERIFY(bar->bulkBar() && bar->bulkBar()->isVisible());
        QTRY_COMPARE(countText(), u"选中 1 项"_qs);
        for (const QString &caption : {u"关闭"_qs, u"取消选择"_qs, u"全选"_qs, u"删除标注"_qs, u"导出所选"_qs})
            QTRY_VERIFY2(shown(caption), qPrintable(caption));

        QTest::mouseClick(shown(u"全选"_qs), Qt::LeftButton);
        QTRY_COMPARE(countText(), u"选中 2 项"_qs);
        QTest::mouseClick(shown(u"取消选择"_qs), Qt::LeftButton);
        QTRY_COMPARE(countText(), u"选中 0 项"_qs);
        // With nothing selected there is nothing to delete, so the button is disabled. The next
        // steps select all again and wait for it to be enabled, because a click on a disabled
        // button does nothing.
        QTRY_VERIFY(!shown(u"删除标注"_qs)->isEnabled());

        QTest::mouseClick(shown(u"全选"_qs), Qt::LeftButton);
        QTRY_VERIFY(shown(u"删除标注"_qs) && shown(u"删除标注"_qs)->isEnabled());
        QTest::mouseClick(shown(u"删除标注"_qs), Qt::LeftButton);
        QTRY_VERIFY(labelTexts(nav).contains(u"确定要删除 2 条标注？"_qs));
        // The exact match matters here: the confirming button reads 删除, while the bar's own button
        // reads 删除标注.
        QTRY_VERIFY(shown(u"删除"_qs));
        QTest::mouseClick(shown(u"删除"_qs), Qt::LeftButton);
        // A confirmed deletion also ends bulk mode, and the toolbar then gives up its bulk bar.
        QTRY_VERIFY(!BulkModeProvider::instance()->isBulkMode());
        QTRY_VERIFY(!bar->bulkBar());
        // Counts the rows with no deletedAt, so a mark that is merely flagged as deleted counts as
        // gone as well.
        QCOMPARE(MarkNoteDB::list(QStringLiteral("deletedAt IS NULL"), {}, {}).size(), 0);
    }

    void testColumnShowsTheAllMarksList()
    {
        create(m_fx->uuidOf(m_fx->insert({})), u"red"_qs);
        // The column takes its list from the shared store, so that one is loaded here, before the
        // column is built.
        awaitTask(MarkNoteStore::instance()->loadMore(true));
        ArticleListColumn column;
        column.resize(320, 600);
        column.show();
        // The column is not addressed directly; it has to follow the app state, showing the marks
        // now and hiding them once an article store is set.
        AppStateController::instance()->setMarkNotehResult(QStringLiteral("标注"), allMarkNotesContent());
        QCOMPARE(AppStateController::instance()->name(), u"标注"_qs);
        QCOMPARE(column.markNoteListView()->store(), MarkNoteStore::instance());
        QVERIFY(column.markNoteListView()->isVisible());
        QCOMPARE(column.markNoteListView()->cards().size(), 1);
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), u"全部"_qs, ListIcon::Inbox);
        QVERIFY(!column.markNoteListView()->isVisible());
    }
};

QTEST_MAIN(TestMarkNoteListView)
#include "test_mark_note_list_view.moc"
