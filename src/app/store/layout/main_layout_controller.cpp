/*
 * Holds the main window's column and panel state in one shared controller and emits changed() so
 * that views can read it again. Column operations all go through setFlags(), which notifies even
 * when nothing differs. The layout's context and size are kept apart from the controller, and
 * replacing them emits no signal.
 */
#include "store/layout/main_layout_controller.h"

#include "notices/ui_ready.h"

namespace {

struct LayoutContext {
    // A QPointer turns null when the object is destroyed, so context() does not hand out a
    // dangling pointer.
    QPointer<QObject> context;
    QSize size;
};

LayoutContext &layoutContext()
{
    static LayoutContext held;
    return held;
}

const void *ownerOf(const std::optional<BackToTopAction> &action)
{
    return action ? action->owner : nullptr;
}

} // namespace

MainLayoutController *MainLayoutController::instance()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto *controller = new MainLayoutController();
    return controller;
}

void MainLayoutController::setFlags(bool categoryMenu, bool articleList)
{
    m_categoryMenuShow = categoryMenu;
    m_articleListShow = articleList;
    Q_EMIT changed();
}

void MainLayoutController::focusReader()
{
    setFlags(false, false);
}

void MainLayoutController::focusArticleList()
{
    setFlags(false, m_articleListShow);
}

void MainLayoutController::focusCategoryMenu()
{
    setFlags(true, true);
}

void MainLayoutController::toggleCategoryMenu()
{
    setFlags(!m_categoryMenuShow, m_articleListShow);
}

void MainLayoutController::toggleArticleList()
{
    setFlags(m_categoryMenuShow, !m_articleListShow);
}

void MainLayoutController::toggleArticleListTagFilter()
{
    m_tagFilterShow = !m_tagFilterShow;
    Q_EMIT changed();
}

void MainLayoutController::setShowSearchPanel(bool show)
{
    m_searchPanelShow = show;
    Q_EMIT changed();
}

bool MainLayoutController::setBackToTop(std::optional<BackToTopAction> &slot, std::optional<BackToTopAction> action)
{
    // An action without an owner counts as no action.
    if (action && !action->owner)
        action.reset();
    const bool differs = ownerOf(slot) != ownerOf(action);
    // Stored even when the owner is the same, so the newest function is the one that runs.
    slot = std::move(action);
    return differs;
}

void MainLayoutController::setBack2ArticleListTop(std::optional<BackToTopAction> action)
{
    if (setBackToTop(m_back2ArticleListTop, std::move(action)))
        Q_EMIT changed();
}

void MainLayoutController::setBack2MarkNoteListTop(std::optional<BackToTopAction> action)
{
    if (setBackToTop(m_back2MarkNoteListTop, std::move(action)))
        Q_EMIT changed();
}

void MainLayoutController::setContext(QObject *context, QSize size)
{
    layoutContext() = {context, size};
    // Comes after the store, so that code released by the gate finds the context in place.
    UiReady::instance().markReady();
}

QObject *MainLayoutController::context()
{
    return layoutContext().context;
}

bool MainLayoutController::isWideScreen()
{
    const LayoutContext &held = layoutContext();
    // Before the layout's first build nothing is narrow yet: the window opens wide.
    return !held.context || ColumnGeometry::checkIsWideScreen(held.size);
}
