#pragma once

#include <QCoroTask>

#include <utility>

// The task every coroutine of ours returns: QCoro's, marked [[nodiscard]] so that a task that
// nobody awaits does not compile. Letting one run on unawaited goes through detachTask only.
template<typename T = void>
class [[nodiscard]] Task : public QCoro::Task<T>
{
public:
    Task() noexcept = default;
    // QCoro's promise hands out its own task type; it becomes ours here.
    Task(QCoro::Task<T> &&task) noexcept : QCoro::Task<T>(std::move(task)) {}

    // A continuation is one more task that nobody awaits: await instead, or detachTask.
    template<typename... Args>
    void then(Args &&...) = delete;
};
