#pragma once

#include "store/ops/article_views.h"

#include <QList>

#include <functional>
#include <memory>

class PreparedReaderView;
class ReaderServices;

// The process's prepared reader pages: start-up prepares one, an open takes the last one (or
// a new one when none is left), a closed reader puts its page back. Pages are never disposed.
class ReaderViewPool : public ReaderViewPreparer
{
public:
    using PageFactory = std::function<std::shared_ptr<PreparedReaderView>()>;

    static ReaderViewPool *instance();
    // Start-up: one page is prepared and the application state gets the pool; nothing waits.
    static void prepare();

    // Tests make their pages over a recording page.
    void setPageFactory(PageFactory factory) { m_factory = std::move(factory); }
    int pooledCount() const { return int(m_pool.size()); }

    std::shared_ptr<PreparedReaderPage> getPrepared() override;
    void putBack(std::shared_ptr<PreparedReaderPage> page) override;
    std::shared_ptr<OpenedArticleReader> makeReader(std::shared_ptr<PreparedReaderPage> page) override;

private:
    ReaderViewPool();
    std::shared_ptr<PreparedReaderView> make();

    PageFactory m_factory;
    QList<std::shared_ptr<PreparedReaderView>> m_pool;
    bool m_prepared = false;
};
