#pragma once

#include <coroutine>
#include <utility>
#include <vector>

// A one-shot event that coroutines wait for with co_await. Setting it resumes every waiter
// at once, in the order they began to wait; waiting on a set event does not suspend.
// Single-threaded: set and wait on the thread that owns the event.
class AsyncEvent
{
public:
    AsyncEvent() = default;
    AsyncEvent(const AsyncEvent &) = delete;
    AsyncEvent &operator=(const AsyncEvent &) = delete;

    bool isSet() const { return m_set; }

    void set()
    {
        if (m_set)
            return;
        m_set = true;
        // A resumed waiter may drop the last reference to this event: touch no member after.
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    struct Awaiter {
        AsyncEvent *event;
        bool await_ready() const noexcept { return event->m_set; }
        void await_suspend(std::coroutine_handle<> waiter) { event->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{this}; }

private:
    bool m_set = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};
