#pragma once

#include "util/change_notifier.h"
#include "util/task.h"
#include "webview/completion.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <optional>

class AsyncJSHandler;
class WebViewAdpaterController;

// The in-article search: its text, its hits and the hit shown. The page finds and highlights;
// this keeps the state and steps through the hits.
class TextFinderController : public ChangeNotifier
{
    Q_OBJECT
public:
    explicit TextFinderController(WebViewAdpaterController *page, QObject *parent = nullptr);

    // None: no search bar. Empty: the bar is open, nothing searched yet.
    const std::optional<QString> &searchText() const { return m_searchText; }
    bool presented() const { return m_presented; }
    bool splitTextBySpace() const { return m_splitTextBySpace; }
    void setSplitTextBySpace(bool on);
    // Negative: the page found nothing.
    int hitCount() const { return m_hitCount; }
    int currentHit() const { return m_currentHit; }
    const std::optional<QList<QRectF>> &hitRectangles() const { return m_hitRectangles; }

    void presentWidget();
    Task<> startSearch(QString text, std::optional<quint32> searchID = std::nullopt);
    Task<> moveNextResult();
    Task<> movePreviousResult();
    void endSearch();

    // The page's handler arrives once the page is ready; a search before waits for it.
    void setAsyncJSHandler(AsyncJSHandler *handler);
    void resetAsyncJSHandler();
    Task<AsyncJSHandler *> asyncJSHandler();

    static std::optional<QRectF> rectangleFromJSON(const QVariant &value);
    static std::optional<QList<QRectF>> rectangleListFromJSON(const QVariant &value);

private:
    Task<> moveTo(int hit);

    WebViewAdpaterController *m_page;
    std::optional<Completion<AsyncJSHandler *>> m_handler;
    std::optional<QString> m_searchText;
    bool m_presented = false;
    bool m_splitTextBySpace = true;
    int m_hitCount = 0;
    int m_currentHit = 0;
    std::optional<QList<QRectF>> m_hitRectangles;
};
