/*
 * Keeps separate thread pools for searches, their scans and the index build, taken from the one
 * living SearchWorkers or, without one, from a set made on first use and never deleted.
 */
#include "store/search/search_workers.h"

#include "store/search/search_index_builder.h"

#include <QThread>

SearchWorkers::Pools *SearchWorkers::s_owned = nullptr;

SearchWorkers::Pools::Pools()
{
    search.setMaxThreadCount(2);
    // With eight cores this gives seven threads, with one core still one.
    scan.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
    build.setMaxThreadCount(1);
}

SearchWorkers::SearchWorkers()
{
    Q_ASSERT(!s_owned);
    s_owned = &m_pools;
}

SearchWorkers::~SearchWorkers()
{
    // Asked for before the waits, so that the build can end early while the searches finish.
    SearchIndexBuilder::instance().requestStop();
    // A search waits for its scan threads, so the searches end first.
    m_pools.search.waitForDone();
    m_pools.scan.waitForDone();
    m_pools.build.waitForDone();
    s_owned = nullptr;
}

SearchWorkers::Pools &SearchWorkers::pools()
{
    if (s_owned)
        return *s_owned;
    static Pools *unowned = new Pools;
    return *unowned;
}

QThreadPool &SearchWorkers::searchPool()
{
    return pools().search;
}

QThreadPool &SearchWorkers::scanPool()
{
    return pools().scan;
}

QThreadPool &SearchWorkers::buildPool()
{
    return pools().build;
}
