#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk that can be filled: a small tmpfs mounted over a temporary folder. The mount lives in
// a mount namespace of this test process alone (entered before main), so it never outlives
// the process, whatever happens to it. Mounting needs root; without it isMounted() is false
// and tests skip with unavailableReason().
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes = 2 * 1024 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    static QString unavailableReason();
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const;

    // Takes all the space that is left with a filler file, so the next write finds the disk
    // full; release() deletes the filler again.
    void fill();
    void release();
    qint64 freeBytes() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                                     \
    do {                                                                                                                  \
        if (!(disk).isMounted())                                                                                          \
            QSKIP(qPrintable(SmallDisk::unavailableReason()));                                                            \
    } while (false)
