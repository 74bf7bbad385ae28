/*
 * Checks delayed actions that are grouped by key: a new request replaces the one waiting under the
 * same key and leaves other keys alone. The actions record their runs in local variables, and the
 * tests turn the event loop so that the timers can fire.
 */
#include "util/keyed_debouncer.h"

#include <QSignalSpy>
#include <QTest>

class TestKeyedDebouncer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testLaterRequestReplacesPendingOne()
    {
        KeyedDebouncer debouncer;
        QStringList ran;
        debouncer.debounce(QStringLiteral("k"), 30, [&] { ran.append(QStringLiteral("first")); });
        debouncer.debounce(QStringLiteral("k"), 30, [&] { ran.append(QStringLiteral("second")); });
        debouncer.debounce(QStringLiteral("other"), 30, [&] { ran.append(QStringLiteral("other")); });
        QVERIFY(debouncer.isPending(QStringLiteral("k")));
        QTRY_COMPARE(ran.size(), 2);
        // Waits past the 30 ms delay, so a replaced action that still fired would show up in the
        // list.
        QTest::qWait(60);
        // Sorting keeps the check independent of which key's timer fires first.
        ran.sort();
        QCOMPARE(ran, (QStringList{QStringLiteral("other"), QStringLiteral("second")}));
        QVERIFY(!debouncer.isPending(QStringLiteral("k")));
    }

    void testCancelAndZeroDelay()
    {
        KeyedDebouncer debouncer;
        int pending = 0;
        int now = 0;
        debouncer.debounce(QStringLiteral("k"), 20, [&] { ++pending; });
        debouncer.cancel(QStringLiteral("k"));
        debouncer.debounce(QStringLiteral("j"), 20, [&] { ++pending; });
        // At once, dropping what waited under its key.
        debouncer.debounce(QStringLiteral("j"), 0, [&] { ++now; });
        // No event loop turn lies between the call and this check, so the action must have run
        // inside debounce itself.
        QCOMPARE(now, 1);
        QVERIFY(!debouncer.isPending(QStringLiteral("j")));
        QTest::qWait(60);
        // Zero covers both the cancelled action under k and the one replaced under j.
        QCOMPARE(pending, 0);
    }

    // An action may queue the next run under its own key.
    void testActionDebouncesAgain()
    {
        KeyedDebouncer debouncer;
        int runs = 0;
        std::function<void()> again = [&] {
            // Runs 1 and 2 queue another; run 3 does not, which ends the chain before the captured
            // locals go away.
            if (++runs < 3)
                debouncer.debounce(QStringLiteral("k"), 5, again);
        };
        debouncer.debounce(QStringLiteral("k"), 5, again);
        QTRY_COMPARE(runs, 3);
    }
};

QTEST_GUILESS_MAIN(TestKeyedDebouncer)
#include "test_keyed_debouncer.moc"
