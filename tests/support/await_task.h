#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

// Runs a task to its end in a local event loop and hands back its value or its exception
// (QCoro::waitFor would wait for ever on a task that throws).
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> result;
    auto run = [&]() -> QCoro::Task<> {
        try {
            result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(run());
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task)
{
    std::exception_ptr error;
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(run());
    if (error)
        std::rethrow_exception(error);
}
