#pragma once

#include <coroutine>
#include <deque>

// A lock for asynchronous steps on one thread: co_await lock() gives a Guard once every
// earlier holder has let go, first come first served. Not re-entrant: a holder that must run
// a locked step again calls the step's unlocked form.
class AsyncLock
{
public:
    class Guard
    {
    public:
        Guard() = default;
        explicit Guard(AsyncLock *lock) : m_lock(lock) {}
        Guard(Guard &&other) noexcept : m_lock(other.m_lock) { other.m_lock = nullptr; }
        Guard &operator=(Guard &&other) noexcept
        {
            if (this != &other) {
                release();
                m_lock = other.m_lock;
                other.m_lock = nullptr;
            }
            return *this;
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard() { release(); }

        void release()
        {
            if (m_lock) {
                AsyncLock *lock = m_lock;
                m_lock = nullptr;
                lock->unlock();
            }
        }

    private:
        AsyncLock *m_lock = nullptr;
    };

    struct Awaiter {
        AsyncLock &lock;
        bool await_ready() noexcept
        {
            if (lock.m_locked)
                return false;
            lock.m_locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) { lock.m_waiters.push_back(waiter); }
        Guard await_resume() noexcept { return Guard(&lock); }
    };

    AsyncLock() = default;
    AsyncLock(const AsyncLock &) = delete;
    AsyncLock &operator=(const AsyncLock &) = delete;

    Awaiter lock() { return Awaiter{*this}; }
    bool isLocked() const { return m_locked; }

private:
    void unlock()
    {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        // The lock passes straight to the next waiter; it stays taken.
        const std::coroutine_handle<> next = m_waiters.front();
        m_waiters.pop_front();
        next.resume();
    }

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
