/*
 * Each request moves a shared deadline on, and one detached thread sleeps until it has passed with
 * no hold alive, then trims the heap and runs the registered releasers. Atomics link the callers
 * to that thread; the list of releasers has a mutex of its own.
 */
#include "util/release_memory.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <mutex>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic_int g_holds = 0;
std::atomic<qint64> g_dueAt = 0;
std::atomic_bool g_waiting = false;

struct Releasers {
    std::mutex lock;
    std::vector<void (*)()> list;
};

Releasers &releasers()
{
    // Never deleted, so the detached thread can still use it while statics are destroyed at exit.
    static Releasers *r = new Releasers();
    return *r;
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    Releasers &r = releasers();
    // Releasers run under this lock: one that called alsoOnMemoryRelease() would deadlock.
    const std::lock_guard guard(r.lock);
    for (void (*release)() : r.list)
        release();
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void waitForQuietThenRelease()
{
    while (true) {
        const qint64 wait = g_dueAt - steadyMs();
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        } else if (g_holds > 0) {
            // Work is still running, so look again after another full quiet period.
            g_dueAt = steadyMs() + kMemoryReleaseQuietMs;
        } else {
            // A call from now on starts a wait of its own.
            g_waiting = false;
            releaseFreedMemory();
            return;
        }
    }
}

} // namespace

void releaseFreedMemorySoon()
{
    // Set before the exchange, so a thread started below finds the new deadline; one already
    // waiting reads it when its sleep ends.
    g_dueAt = steadyMs() + kMemoryReleaseQuietMs;
    bool idle = false;
    // Its own thread, not a pool's: a pool waits for its tasks when the program ends.
    if (g_waiting.compare_exchange_strong(idle, true))
        std::thread(&waitForQuietThenRelease).detach();
}

void alsoOnMemoryRelease(void (*release)())
{
    Releasers &r = releasers();
    const std::lock_guard guard(r.lock);
    r.list.push_back(release);
}

MemoryReleaseHold::MemoryReleaseHold()
{
    ++g_holds;
}

MemoryReleaseHold::~MemoryReleaseHold()
{
    --g_holds;
}
