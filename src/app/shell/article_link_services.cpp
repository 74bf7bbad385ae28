/*
 * Supplies the link road with its two screen services, opening an article and asking for
 * confirmation. Both hold the main screen weakly, since a link may finish processing after that
 * screen is gone. An article goes either to the native reader or, with the screens above the main
 * layout closed, to the external browser.
 */
#include "shell/article_link_services.h"

#include "ui/overlays/dialogs.h"
#include "ui/navigation/navigator.h"
#include "prefs/no_reader_origin.h"
#include "store/link_road/link_road_services.h"
#include "html/html_utils.h"
#include "store/lists/app_state_controller.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QPointer>

namespace {

void closeScreensAboveMainLayout(QWidget *context)
{
    // Without a context or a navigator there is nothing to close, and the caller still launches
    // the link.
    Navigator *navigator = context ? Navigator::rootOf(context) : nullptr;
    if (!navigator)
        return;
    while (navigator->topRoute())
        navigator->pop();
}

// The parameters are taken by value because the coroutine can outlive the caller's strings.
Task<bool> confirmOver(QPointer<QWidget> screen, QString title, QString content, QString confirmText, QString cancelText)
{
    // A vanished screen counts as a refusal.
    if (!screen)
        co_return false;
    ConfirmDialogOptions options;
    options.content = content;
    options.confirmBtnTxt = confirmText;
    options.cancelBtnTxt = cancelText;
    co_return co_await showConfirmDialog(screen, title, options);
}

} // namespace

void openArticle(const Article &article, QWidget *context)
{
    AppStateController *app = AppStateController::instance();
    // Both conditions must hold: a site set to reader mode still opens in the browser while no
    // native reader is present.
    if (NoReaderOrigin::instance()->readerModeOf(article) == ReaderMode::kReader && app->hasNativeReader()) {
        // The article is copied into shared ownership, as the detached task may run on after the
        // caller's reference has ended.
        detachTask(app->openArticleWithNativeReader(UnmodifiableArticle(std::make_shared<const Article>(article))),
                   QStringLiteral("opening an article in the reader"));
        return;
    }
    closeScreensAboveMainLayout(context);
    launchURL(article.link, LaunchMode::ExternalApplication);
}

ArticleLinkRoadServices makeArticleLinkRoadServices(QWidget *context, Network *network)
{
    QPointer<QWidget> screen(context);
    return linkRoadServices(
        network, [screen](const Article &article) { openArticle(article, screen); },
        [screen](QString title, QString content, QString confirmText, QString cancelText) {
            return confirmOver(screen, std::move(title), std::move(content), std::move(confirmText), std::move(cancelText));
        });
}
