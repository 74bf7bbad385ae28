/*
 * Supplies the actions that the handling of article links needs, packed into one
 * ArticleLinkRoadServices table. The helpers adapt stores, database and dialogs to the signatures
 * of that table, and openArticle() picks between the native reader and the external browser. The
 * screen is held through a QPointer, because the actions may run after it has been destroyed.
 */
#include "article_link_services.h"

#include "component/dialogs.h"
#include "component/navigator.h"
#include "db/mark_note_db.h"
#include "store/app_state_controller.h"
#include "store/article_extractor.h"
#include "store/article_operator.h"
#include "store/article_store.h"
#include "util/html_utils.h"
#include "util/logger.h"

#include <QPointer>

namespace {

// A static inside the function exists from the first call on, whatever the order of
// initialisation; returning a reference lets the setter and openArticle() share it.
std::function<void(const UnmodifiableArticle &)> &nativeReaderOpener()
{
    static std::function<void(const UnmodifiableArticle &)> opener;
    return opener;
}

// Asked anew at every call, so an action works on the list that is current when it runs, not when
// the table was made.
ArticleStore &currentListStore()
{
    return *AppStateController::instance()->articleStore();
}

void closeScreensAboveMainLayout(QWidget *context)
{
    Navigator *navigator = context ? Navigator::rootOf(context) : nullptr;
    if (!navigator)
        return;
    // Relies on pop() changing topRoute() before it returns; otherwise the loop would not end.
    while (navigator->topRoute())
        navigator->pop();
}

Task<Article> createArticle(Article article)
{
    co_return co_await ArticleOperator::instance().createArticle(std::move(article));
}

Task<> updateContent(Article article)
{
    // The article must have an id, as it is dereferenced below; missing parsed content is stored
    // as an empty string.
    ArticleContentUpdate update{.contentText = article.contextText, .title = article.title, .titlePinYin = article.titlePinYin};
    co_await currentListStore().updateContent(*article.id, article.parsedContent.value_or(QString()),
                                              article.lastFetchedAt, std::move(update));
}

// The deletion itself is synchronous; the coroutine merely gives it the awaitable form the table
// expects.
Task<> deleteMarkNotes(QString articleUuid)
{
    MarkNoteDB::deleteByArticleUUID(articleUuid);
    co_return;
}

Task<bool> confirmOver(QPointer<QWidget> screen, QString title, QString content, QString confirmText, QString cancelText)
{
    // A screen that is gone counts as a refusal, so nothing is done without an answer.
    if (!screen)
        co_return false;
    ConfirmDialogOptions options;
    options.content = content;
    options.confirmBtnTxt = confirmText;
    options.cancelBtnTxt = cancelText;
    co_return co_await showConfirmDialog(screen, title, options);
}

} // namespace

void setNativeReaderOpener(std::function<void(const UnmodifiableArticle &)> opener)
{
    nativeReaderOpener() = std::move(opener);
}

void openArticle(const Article &article, QWidget *context)
{
    if (article.whichReaderMode() == ReaderMode::kReader && nativeReaderOpener()) {
        // The reader gets its own shared copy, so later changes to the caller's article do not
        // reach it.
        nativeReaderOpener()(UnmodifiableArticle(std::make_shared<const Article>(article)));
        return;
    }
    // Reached also in reader mode when no opener is set. With a null context no screen is closed,
    // but the link is still launched.
    closeScreensAboveMainLayout(context);
    launchURL(article.link, LaunchMode::ExternalApplication);
}

ArticleLinkRoadServices makeArticleLinkRoadServices(QWidget *context)
{
    QPointer<QWidget> screen(context);
    return ArticleLinkRoadServices{
        .fromLink = &ArticleStore::fromLink,
        .extract = &ArticleExtractor::fromUri,
        .createArticle = &createArticle,
        .updateContent = &updateContent,
        .notifyOnlyUpdateUI = [] { currentListStore().notifyOnlyUpdateUI(); },
        .deleteMarkNotesByArticleUUID = &deleteMarkNotes,
        .openArticle = [screen](const Article &article) { openArticle(article, screen); },
        .confirm = [screen](QString title, QString content, QString confirmText, QString cancelText) {
            return confirmOver(screen, std::move(title), std::move(content), std::move(confirmText), std::move(cancelText));
        },
    };
}
