// Why scripts/check-coroutines refuses temporaries of class type in a statement that awaits:
// Debian's GCC 12 destroys a closure or an aggregate temporary there once more than it made.
// Should a later compiler make these balance, the rule may go; until then this shows it must stay.
#include "support/await_task.h"
#include "util/task.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Tally of constructions and destructions; the two are equal once each counted object has been
// destroyed exactly once.
struct Counts
{
    int made = 0;
    int destroyed = 0;
};

Counts counts;

// Counts copies and moves as well as default construction, since each creates an object that needs
// its own destruction. Assignment creates none and leaves the tally alone.
struct Counted
{
    Counted() { ++counts.made; }
    Counted(const Counted &) { ++counts.made; }
    Counted(Counted &&) noexcept { ++counts.made; }
    Counted &operator=(const Counted &) = default;
    ~Counted() { ++counts.destroyed; }
};

struct Aggregate
{
    Counted counted;
    int number;
};

// Forces a real suspension, so the caller's temporaries must live across it; resuming needs a
// running event loop.
Task<> suspend()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

// The callable is taken by value, so the coroutine frame owns a copy that is still valid after the
// suspension.
Task<int> callLater(std::function<int()> call)
{
    co_await suspend();
    co_return call();
}

Task<int> takeLater(Aggregate aggregate)
{
    co_await suspend();
    co_return aggregate.number;
}

Task<> closureTemporary()
{
    const Counted counted;
    const int answer = co_await callLater([counted] { return 1; });
    Q_UNUSED(answer);
}

Task<> aggregateTemporary()
{
    const int answer = co_await takeLater(Aggregate{Counted(), 1});
    Q_UNUSED(answer);
}

Task<> namedClosure()
{
    const Counted counted;
    const auto call = [counted] { return 1; };
    const int answer = co_await callLater(call);
    Q_UNUSED(answer);
}

Task<> namedAggregate()
{
    const Aggregate aggregate{Counted(), 1};
    const int answer = co_await takeLater(aggregate);
    Q_UNUSED(answer);
}

using Shape = Task<> (*)();
// The test rows select shapes by index: 0 and 1 use temporaries, 2 and 3 named objects. Reordering
// this array means changing those rows.
const Shape kShapes[] = {closureTemporary, aggregateTemporary, namedClosure, namedAggregate};

// Resets the shared tally, runs one shape to its end and reads the tally after that statement,
// when the task it created is gone. Objects still alive at the reading would look like missing
// destructions.
Counts countsOf(int shape)
{
    counts = {};
    awaitTask(kShapes[shape]());
    return counts;
}

// Clang defines __GNUC__ too, so it has to be excluded explicitly.
constexpr bool kGcc12 =
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
    true;
#else
    false;
#endif

} // namespace

class TestCoroutineTemporaries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testGcc12DestroysTemporaryTwice_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("closure") << 0;
        QTest::newRow("aggregate") << 1;
    }

    void testGcc12DestroysTemporaryTwice()
    {
        if (!kGcc12)
            QSKIP("the double destruction is GCC 12's; this compiler's count says nothing about the rule");
        QFETCH(int, shape);
        const Counts seen = countsOf(shape);
        QCOMPARE(seen.destroyed, seen.made + 1);
    }

    void testNamedFormsBalance_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("closure") << 2;
        QTest::newRow("aggregate") << 3;
    }

    void testNamedFormsBalance()
    {
        QFETCH(int, shape);
        const Counts seen = countsOf(shape);
        // Without this, a shape that counted nothing would pass as 0 == 0.
        QVERIFY(seen.made > 0);
        QCOMPARE(seen.destroyed, seen.made);
    }
};

QTEST_GUILESS_MAIN(TestCoroutineTemporaries)
#include "test_coroutine_temporaries.moc"
