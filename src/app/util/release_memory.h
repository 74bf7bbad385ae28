#pragma once

// Hands memory that is free again back to the system once the program has been quiet for this
// long. The allocator keeps what the threads of a large search freed, so without it the program
// stays as large as its largest search; but handing memory back walks every page freed, and a
// search or a scroll that starts meanwhile would wait for it, then fault the same pages in again.
inline constexpr int kMemoryReleaseQuietMs = 2'000;
// Any thread; a later call moves the release on.
void releaseFreedMemorySoon();
// Also run at every release, on the releasing thread: for memory the allocator does not hold.
void alsoOnMemoryRelease(void (*release)());

// Held while work that allocates much runs, such as a search: the release waits for it.
class MemoryReleaseHold
{
public:
    MemoryReleaseHold();
    ~MemoryReleaseHold();
    MemoryReleaseHold(const MemoryReleaseHold &) = delete;
    MemoryReleaseHold &operator=(const MemoryReleaseHold &) = delete;
};
