#pragma once

#include "util/change_notifier.h"
#include "util/task.h"
#include "webview/completion.h"
#include "webview/cursor_type.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Start settings of the browser runtime, one for the process; start-up sets cachePath.
struct CefSettings {
    QString cachePath;
    std::optional<QString> rootCachePath;
};
CefSettings &GlobalCefSettings();

// What a browser is for. Extraction browsers live in a profile of their own that loads only
// what an article needs and shows the user nothing (no pop-ups, dialogs or downloads).
enum class BrowserUse { Page, Extraction };

// One browser of the plug-in with its method and event channels. Every call is skipped once
// disposed (evaluateJavaScript then answers null, printToPDF false), except attach and detach.
class WebViewController : public ChangeNotifier
{
    Q_OBJECT
public:
    explicit WebViewController(bool headless = false, QObject *parent = nullptr, BrowserUse use = BrowserUse::Page);
    ~WebViewController() override;

    // Fails with the native half's error when the browser cannot be made.
    Task<> initialize();
    // The same, never failing: the outcome is in created().
    Task<> start();
    Task<> loadUrl(QString url);
    // The decoded result, or null for no result and for a script error.
    Task<QVariant> evaluateJavaScript(QString code);
    Task<> attachView();
    Task<> deattachView();
    // Page sizes in micrometres; none for both gives the default page.
    Task<bool> printToPDF(QString path, std::optional<int> pageWidth, std::optional<int> pageHeight);
    Task<> focus();
    Task<> unfocus();
    Task<> setSize(double devicePixelRatio, int width, int height, int x, int y);
    Task<> dispose();

    int browserId() const { return m_browserId; }
    bool isHeadless() const { return m_headless; }
    bool isDisposed() const { return m_disposed; }
    CursorType cursor() const { return m_cursor; }
    const Completion<> &created() const { return m_created; }
    const Completion<qint64> &texture() const { return m_texture; }

    std::function<void(QString url)> onUrlChanged;
    std::function<void(QString title)> onTitleChanged;
    std::function<void(double progress)> onLoadingProgress;
    std::function<void(QString url)> onLoadStart;
    std::function<void(qint64 code)> onLoadEnd;
    std::function<void(QString query)> onCefQuery;
    // The answer to a load was a file to save, not a page: its MIME type. It is never saved.
    std::function<void(QString mimeType)> onDownloadRequested;
    std::function<void(double x, double y)> onImeCompositionPosition;

private:
    // The creation error, none when the browser is on its way.
    Task<std::optional<QString>> createBrowser();
    Task<QVariant> invoke(QString method, QVariant argument = {});
    void onBrowserCall(const QString &method, const QVariant &argument);
    void onEvent(const QVariantMap &event);
    void answerMessage(const QVariantMap &answer);

    int m_browserId = 0;
    bool m_headless = false;
    BrowserUse m_use = BrowserUse::Page;
    bool m_started = false;
    bool m_disposed = false;
    int m_subscription = 0;
    CursorType m_cursor = CursorType::pointer;
    Completion<> m_created;
    Completion<qint64> m_texture;
    // Pending evaluations by message id; each answered by its own event.
    QHash<int, Completion<QVariant>> m_pending;
};
