#pragma once

#include <QThreadPool>

// The threads of the search and of the background build of its index. The program makes one
// owner after its QApplication and lets it go before: its end stops the index build and waits
// for every search and build job, so that no thread outlives the window or reads the database
// after it closes. Without an owner (a test of the search alone) the pools live as long as the
// process.
class SearchWorkers
{
public:
    SearchWorkers();
    ~SearchWorkers();
    SearchWorkers(const SearchWorkers &) = delete;
    SearchWorkers &operator=(const SearchWorkers &) = delete;

    // One search at a time is plenty; a newer one waits for the older to end.
    static QThreadPool &searchPool();
    // The threads a search reads its candidates on, all cores but one.
    static QThreadPool &scanPool();
    // The index build, one thread.
    static QThreadPool &buildPool();

private:
    struct Pools {
        Pools();
        QThreadPool search;
        QThreadPool scan;
        QThreadPool build;
    };
    static Pools &pools();
    // The program's owner; null in a process that made none.
    static Pools *s_owned;

    Pools m_pools;
};
