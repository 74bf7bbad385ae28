#pragma once

#include "util/task.h"

#include <QList>

#include <functional>

// The changes of live views (stores, reader, counters, category counts) that a transaction's
// writes call for, held until the transaction has committed. A transaction that rolls back
// drops them, so nothing in memory shows a change the database does not hold.
class AfterCommit
{
public:
    using Step = std::function<Task<>()>;

    void add(Step step) { m_steps.append(std::move(step)); }
    void addSync(std::function<void()> step)
    {
        m_steps.append([step = std::move(step)] { return runSync(step); });
    }
    bool isEmpty() const { return m_steps.isEmpty(); }

    // Runs the steps one after the other in the order they were added; runs them once.
    Task<> run()
    {
        const QList<Step> steps = std::exchange(m_steps, {});
        for (const Step &step : steps)
            co_await step();
    }

private:
    static Task<> runSync(std::function<void()> step)
    {
        step();
        co_return;
    }

    QList<Step> m_steps;
};
