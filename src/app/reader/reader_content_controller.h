#pragma once

#include "store/ops/article_views.h"
#include "util/change_notifier.h"
#include "util/task.h"

#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class AsyncJSHandler;
class CefWebViewController;
class PreparedReaderView;
class ReaderArticleProvider;
class ReaderServices;
class TextFinderController;
class WebViewAdpaterController;

// Shows articles in one prepared reader page: renders them, keeps the shown one in step with
// the update events, reads and saves the reading progress, and forwards paging and jumps.
class ReaderContentController : public ChangeNotifier, public OpenedArticleReader
{
    Q_OBJECT
public:
    // Below this a progress change is not worth a write.
    static constexpr double kProgressEpsilon = 0.0001;
    // A read-later article read beyond this leaves the read-later list.
    static constexpr double kReadThreshold = 0.98;
    // A summary this short in memory may have been cut for the list; it is read again.
    static constexpr int kShortSummary = 100;

    // pool: where the page goes back when the reader closes; may be null.
    ReaderContentController(std::shared_ptr<PreparedReaderView> page, ReaderViewPreparer *pool, QObject *parent = nullptr);
    ~ReaderContentController() override;

    PreparedReaderView *preparedPage() const { return m_page.get(); }
    CefWebViewController *headlessWebViewController() const;
    // None while nothing is shown.
    ReaderArticleProvider *articleProvider() const { return m_provider.get(); }
    TextFinderController *textFinder() const { return m_finder; }

    Task<> showArticleProvider(std::shared_ptr<ReaderArticleProvider> provider, std::optional<ReaderLocation> location,
                               std::optional<quint32> searchID);
    std::optional<double> progressOf(const QVariant &answer) const;
    Task<std::optional<double>> getReadProgress();
    void nextPage();
    void prevPage();
    void jump2NoteUUID(const QString &uuid);
    void scrollToPosition(double progress);
    void setAsyncJSHandler(WebViewAdpaterController *controller);
    void resetAsyncJSHandler();
    void cleanArticle();

    // A closing screen still saves and clears through the controller after the application
    // state let it go: the last of the two to let go deletes it.
    void holdForScreen() { ++m_screenHolds; }
    void releaseFromScreen();
    void releaseFromOwner();

    // OpenedArticleReader
    std::optional<qint64> shownArticleID() const override;
    void handleReaderArticleEvent(const ReaderArticleUpdateEvent &event) override;
    void returnPreparedPage() override;
    void disposePreparedPage() override;
    Task<> saveReadProgressIfNeeded(bool isKeepReading) override;
    bool hasSearchText() const override;
    void endSearch() override;
    Task<> startSearch(QString text, std::optional<quint32> searchID) override;
    Task<> showArticle(UnmodifiableArticle article, std::optional<ReaderLocation> location, std::optional<quint32> searchID) override;

private:
    struct RenderOptions {
        bool withTitle = true;
        bool withSummary = true;
        std::optional<ReaderLocation> location;
        std::optional<quint32> searchID;
    };
    Task<> render(RenderOptions options);
    void evaluate(const QString &script, const QString &what);
    void dropAsyncHandler();
    WebViewAdpaterController *page() const;
    ReaderServices *services() const;

    std::shared_ptr<PreparedReaderView> m_page;
    ReaderViewPreparer *m_pool;
    std::shared_ptr<ReaderArticleProvider> m_provider;
    TextFinderController *m_finder;
    QPointer<AsyncJSHandler> m_asyncHandler;
    WebViewAdpaterController *m_asyncHandlerPage = nullptr;
    bool m_pageReturned = false;
    bool m_disposed = false;
    int m_screenHolds = 0;
    bool m_ownerReleased = false;
};
