#pragma once

#include "util/task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CefWebViewController;

// The page view screens place: around a given controller (kept for its owner) or one of its
// own (disposed with the view). Tells when the page is ready and how far it has loaded.
class WebViewAdpater : public QWidget
{
public:
    struct Options {
        CefWebViewController *controller = nullptr;
        std::optional<QString> initialUrl;
        std::function<void(CefWebViewController *controller)> onWebViewCreated;
        // Whole percent.
        std::function<void(CefWebViewController *controller, int progress)> onProgress;
    };

    explicit WebViewAdpater(Options options, QWidget *parent = nullptr);
    ~WebViewAdpater() override;

    CefWebViewController *controller() const { return m_controller; }
    bool ownsController() const { return m_ownsController; }

private:
    Task<> whenReady();

    Options m_options;
    QPointer<CefWebViewController> m_controller;
    bool m_ownsController = false;
};
