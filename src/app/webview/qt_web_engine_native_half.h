#pragma once

#include "webview/web_view_channels.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The native half of the plug-in over QtWebEngine: one profile, a page per browser, the
// page-to-app bridge as one QWebChannel object, app-to-page calls as runJavaScript.
class QtWebEngineNativeHalf : public QObject, public WebViewNativeHalf
{
    Q_OBJECT
public:
    // How long after the user's click a page may still ask to open a link.
    static constexpr int kOpenLinkAfterClickMs = 1'500;

    QtWebEngineNativeHalf();
    ~QtWebEngineNativeHalf() override;

    Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) override;
    QWidget *textureWidget(qint64 textureId) const override;
    int liveBrowsers() const override { return int(m_browsers.size()); }

    // Makes the channels over this native half the installed ones.
    static void install();

private:
    struct Browser {
        int id = 0;
        QWebEnginePage *page = nullptr;
        QWebChannel *channel = nullptr;
        QPointer<QWebEngineView> view;
    };

    void startRuntime(const QVariantMap &settings);
    QWebEngineProfile *extractionProfile();
    void refuseDownloads(QWebEngineProfile *profile);
    QVariant createBrowser(const QVariantMap &settings);
    Task<QVariant> browserMethod(int id, QString method, QVariant argument);
    void evaluate(Browser *browser, const QVariantMap &message);
    Task<bool> print(QPointer<QWebEnginePage> page, QVariantMap settings);
    qint64 attach(Browser *browser);
    void detach(Browser *browser);
    void disposeBrowser(int id);
    void sendEvent(int id, const QString &type, const QVariant &value);

    QWebEngineProfile *m_profile = nullptr;
    QWebEngineProfile *m_extractionProfile = nullptr;
    QString m_cachePath;
    QHash<int, Browser *> m_browsers;
};
