#pragma once

#include <QString>

// The library in a data folder belongs to one running program at a time. The lock is the
// system's on a file in that folder: it goes with the process, also when the process dies.
class LibraryLock
{
public:
    static const QString kFileName;

    LibraryLock() = default;
    ~LibraryLock();
    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;

    enum class Result {
        Locked,      // this program holds the library now
        Held,        // another live program holds it
        Unavailable, // no lock file can be made there; the start-up says what is wrong
    };
    Result tryLock(const QString &dataFolder);
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
