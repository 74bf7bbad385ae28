/*
 * Keeps reader pages between openings, so that one made earlier can serve the next article. A page
 * taken out stays out until putBack returns it, and makeReader wraps it in a controller that also
 * receives this pool.
 */
#include "reader/reader_view_pool.h"

#include "reader/prepared_reader_view.h"
#include "reader/reader_content_controller.h"
#include "reader/reader_services.h"
#include "store/lists/app_state_controller.h"

ReaderViewPool *ReaderViewPool::instance()
{
    static ReaderViewPool pool;
    return &pool;
}

ReaderViewPool::ReaderViewPool()
    : m_factory([] { return PreparedReaderView::create(StoredReaderServices::instance()); })
{
}

void ReaderViewPool::prepare()
{
    ReaderViewPool *pool = instance();
    // Once a process: a second start in the same process (the tests) finds its page here.
    if (!pool->m_prepared) {
        pool->m_prepared = true;
        pool->m_pool.append(pool->make());
    }
    AppStateController::instance()->setReaderViewPreparer(pool);
}

std::shared_ptr<PreparedReaderView> ReaderViewPool::make()
{
    return m_factory();
}

std::shared_ptr<PreparedReaderPage> ReaderViewPool::getPrepared()
{
    if (m_pool.isEmpty())
        return make();
    return m_pool.takeLast();
}

void ReaderViewPool::putBack(std::shared_ptr<PreparedReaderPage> page)
{
    auto view = std::dynamic_pointer_cast<PreparedReaderView>(page);
    // A page already pooled is not added twice, or two readers could be handed the same one.
    if (view && !m_pool.contains(view))
        m_pool.append(view);
}

std::shared_ptr<OpenedArticleReader> ReaderViewPool::makeReader(std::shared_ptr<PreparedReaderPage> page)
{
    auto view = std::dynamic_pointer_cast<PreparedReaderView>(page);
    if (!view)
        return {};
    // Shared with the application state; the reader column finds it there.
    return std::shared_ptr<ReaderContentController>(new ReaderContentController(view, this), [](ReaderContentController *reader) {
        // When the last shared owner lets go, the controller is ended through releaseFromOwner and
        // not by a plain delete.
        reader->releaseFromOwner();
    });
}
