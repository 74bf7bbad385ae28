#pragma once

#include "store/link_road/article_link_road.h"
#include "util/task.h"
#include "webview/completion.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <optional>

class CefWebViewController;

// One extraction: the page loads in a headless browser, the reader script is injected at
// every load start and its extraction entry hands back the article, within the time limit.
// The browser is disposed before the result is returned, whatever happened.
class HeadlessArticleExtractor : public QObject
{
public:
    static constexpr int kNoContentSettleMs = 1500;
    // An article read before the page's load ended waits this long for its HTTP status, so
    // that an error page is never kept; a page still loading after that is not waited for.
    static constexpr int kLoadEndGraceMs = 1000;

    explicit HeadlessArticleExtractor(QUrl uri);

    // The link road's extractor (ArticleExtractor::setImplementation).
    static void install();
    // The whole road of one link: ExtractingArticleList's key 1 while it runs.
    static Task<ExtractedArticle> fromUri(QUrl uri);

    Task<ExtractedArticle> extract();

    // What the page's articleContent answer means: none on success.
    struct Reading {
        std::optional<QString> error;
        QString title;
        QString content;
    };
    static Reading readArticleContent(const QVariantList &arguments);

private:
    Task<> begin();
    void onLoadStart(const QString &url);
    Task<QVariant> onApiReady();
    void onLoadEnd(qint64 code);
    void onArticleContent(const QVariantList &arguments);
    // A failed load or a file keeps the link as the title, never the error page's.
    void failLoad(const QString &error);
    void finish(std::optional<QString> error);

    QUrl m_uri;
    QString m_url;
    QString m_title;
    QString m_content;
    QString m_contentText;
    bool m_injected = false;
    bool m_loadEnded = false;
    bool m_finished = false;
    QString m_finalUrl;
    QString m_finalTitle;
    QString m_articleTitle;
    CefWebViewController *m_controller = nullptr;
    QTimer m_deadline;
    // A page with nothing to read may be one that moves on by script (a redirect page): its
    // "nothing to read" stands only when no new document follows within this time. Hidden
    // pages run their timers on whole seconds, so it is longer than one.
    QTimer m_noContentSettle;
    QTimer m_loadEndGrace;
    Completion<std::optional<QString>> m_done;
};
