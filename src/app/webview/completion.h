#pragma once

#include "util/task.h"

#include <QString>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// What a web-view call fails with: the native half's or the page's own text.
class WebViewError : public std::runtime_error
{
public:
    explicit WebViewError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The value of a completion that only says "done".
struct Done {};

// A value that arrives once, awaited by any number of steps. Completing it twice keeps the
// first outcome. Copies share one state, so a waiting step holds it alive itself.
template<typename T = Done>
class Completion
{
    struct State {
        std::optional<T> value;
        std::optional<QString> error;
        std::vector<std::coroutine_handle<>> waiters;
        bool done() const { return value || error; }
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done(); }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    static void resumeAll(const std::shared_ptr<State> &state)
    {
        const std::vector<std::coroutine_handle<>> waiters = std::move(state->waiters);
        state->waiters.clear();
        for (const std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    static Task<T> waitOn(std::shared_ptr<State> state)
    {
        Awaiter awaiter{state};
        co_await awaiter;
        if (state->error)
            throw WebViewError(*state->error);
        co_return *state->value;
    }

    static Task<> finishOn(std::shared_ptr<State> state)
    {
        Awaiter awaiter{state};
        co_await awaiter;
        if (state->error)
            throw WebViewError(*state->error);
    }

    static Task<bool> settleOn(std::shared_ptr<State> state)
    {
        Awaiter awaiter{state};
        co_await awaiter;
        co_return !state->error;
    }

public:
    void complete(T value = T())
    {
        if (m_state->done())
            return;
        m_state->value = std::move(value);
        resumeAll(m_state);
    }
    void fail(const QString &error)
    {
        if (m_state->done())
            return;
        m_state->error = error;
        resumeAll(m_state);
    }
    bool isDone() const { return m_state->done(); }
    bool isPending() const { return !m_state->done(); }
    // The value once it has come; tests and getters read it without waiting.
    std::optional<T> value() const { return m_state->value; }
    std::optional<QString> error() const { return m_state->error; }
    Task<T> wait() const { return waitOn(m_state); }
    // Waits without throwing: true when it completed, false when it failed.
    Task<bool> settled() const { return settleOn(m_state); }
    // The same without the value.
    Task<> finished() const { return finishOn(m_state); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
