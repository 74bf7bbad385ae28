/*
 * Checks the bulk selection mode: entering, selecting, selecting all ids and leaving. The provider
 * is one shared instance, so its state outlives a test and cleanup() has to end the mode.
 * HeldIDsStore stands in for a list and can delay its ids, which lets a test leave or re-enter the
 * mode while selectAllIDs() is still waiting.
 */
#include "store/lists/bulk_mode_provider.h"
#include "support/await_task.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// A store whose ids arrive when the test says so.
class HeldIDsStore : public QObject, public BulkModeStore
{
    Q_OBJECT
public:
    // With immediate set, getAllIDForBulk() answers without waiting; otherwise it waits for
    // release().
    explicit HeldIDsStore(QList<qint64> ids, bool immediate = true) : m_ids(std::move(ids)), m_released(immediate) {}
    void release()
    {
        // The flag is set before the signal, so a request made after the release does not wait for
        // a signal that has already passed.
        m_released = true;
        Q_EMIT released();
    }
    Task<QList<qint64>> getAllIDForBulk() override
    {
        if (!m_released)
            co_await qCoro(this, &HeldIDsStore::released);
        co_return m_ids;
    }
Q_SIGNALS:
    void released();

private:
    QList<qint64> m_ids;
    bool m_released;
};

namespace {

BulkModeProvider *bulk()
{
    return BulkModeProvider::instance();
}

// A plain function, not a lambda, so that the stored builder can be recognised by its function
// pointer type.
QWidget *noBar(QWidget *)
{
    return nullptr;
}

// Takes a copy and sorts it, so a comparison does not depend on the order in which the selection
// lists its ids.
QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestBulkMode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Also runs after tests that already left the mode or never entered it. A mode left on would
    // make the next test keep the old store.
    void cleanup() { bulk()->exitBulkMode(); }

    void testEnteringTwiceKeepsTheFirstStore()
    {
        const auto first = std::make_shared<HeldIDsStore>(QList<qint64>{1});
        const auto second = std::make_shared<HeldIDsStore>(QList<qint64>{2});
        QSignalSpy notified(bulk(), &ChangeNotifier::changed);
        QVERIFY(!bulk()->isBulkMode());
        bulk()->enterBulkMode(first, &noBar);
        bulk()->addSelected(7);
        bulk()->enterBulkMode(second, [](QWidget *) { return nullptr; });
        QCOMPARE(bulk()->store(), first.get());
        QVERIFY(bulk()->isSelected(7));
        // One notification for entering and one for adding 7; the refused second entry sends none.
        QCOMPARE(notified.size(), 2);
        // target() gives null unless the stored callable has exactly this type. The lambda of the
        // second call has its own type, so a non-null result shows that noBar was kept.
        QVERIFY(bulk()->actionBarBuilder().target<QWidget *(*)(QWidget *)>());
    }

    // Leaving clears the selection; entering again, even for another list, starts empty.
    void testSelectionStartsEmptyAndEndsWithTheMode()
    {
        const auto store = std::make_shared<HeldIDsStore>(QList<qint64>{});
        bulk()->enterBulkMode(store, &noBar);
        bulk()->addSelected(1);
        bulk()->addSelected(2);
        bulk()->removeSelected(1);
        QCOMPARE(bulk()->allSelected(), QList<qint64>{2});
        QCOMPARE(bulk()->totalSelected(), 1);
        bulk()->exitBulkMode();
        QVERIFY(bulk()->emptySelected());
        QVERIFY(!bulk()->store());
        bulk()->addSelected(9); // a stray tap after the mode ended
        bulk()->enterBulkMode(store, &noBar);
        QVERIFY(bulk()->emptySelected());
        bulk()->addSelected(3);
        bulk()->clearSelected();
        QVERIFY(bulk()->emptySelected());
    }

    void testSelectAllReplacesTheSelection()
    {
        bulk()->enterBulkMode(std::make_shared<HeldIDsStore>(QList<qint64>{4, 5, 6}), &noBar);
        bulk()->addSelected(99);
        // 99 is not among the ids of the store and is gone afterwards: the ids replace the
        // selection and are not merged into it.
        awaitTask(bulk()->selectAllIDs());
        QCOMPARE(sorted(bulk()->allSelected()), (QList<qint64>{4, 5, 6}));
    }

    // Ids that arrive after the mode ended, or was entered again for another list, are dropped.
    void testLateIdsAreDropped_data()
    {
        QTest::addColumn<bool>("enterAgain");
        QTest::newRow("mode ended") << false;
        QTest::newRow("another list meanwhile") << true;
    }
    void testLateIdsAreDropped()
    {
        QFETCH(bool, enterAgain);
        const auto slow = std::make_shared<HeldIDsStore>(QList<qint64>{1, 2, 3}, false);
        bulk()->enterBulkMode(slow, &noBar);
        // Suspends inside the store until release(), so the mode changes below happen while the
        // ids are outstanding.
        Task<> selecting = bulk()->selectAllIDs();
        bulk()->exitBulkMode();
        const auto other = std::make_shared<HeldIDsStore>(QList<qint64>{8});
        if (enterAgain)
            bulk()->enterBulkMode(other, &noBar);
        // The test's own pointer keeps the slow store alive here, after the provider has left it.
        slow->release();
        awaitTask(std::move(selecting));
        // In the second case 1, 2 and 3 would otherwise show up as selected in the other list.
        QVERIFY(bulk()->emptySelected());
        QCOMPARE(bulk()->isBulkMode(), enterAgain);
    }

    void testOperatorTextForms()
    {
        QCOMPARE(bulkOperatorText(BulkOperator::None), QStringLiteral("BulkOperator.None"));
        QCOMPARE(bulkOperatorText(BulkOperator::Add), QStringLiteral("BulkOperator.Add"));
        QCOMPARE(bulkOperatorText(BulkOperator::Remove), QStringLiteral("BulkOperator.Remove"));
    }
};

// No GUI application is needed although QWidget appears above: no widget is ever created, the
// builders only return null.
QTEST_GUILESS_MAIN(TestBulkMode)
#include "test_bulk_mode.moc"
