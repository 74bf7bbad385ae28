#pragma once

#include "store/layout/column_rects.h"
#include "util/change_notifier.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <optional>

// A list's way back to its top, offered while it is scrolled away from it. Functions have no
// equality, so the list that offers it passes itself as the owner token.
struct BackToTopAction {
    const void *owner = nullptr;
    std::function<void()> run;
};

// Which side columns of the main window show, whether the tag filter panel and the search
// panel are open, and the lists' back-to-top actions. On a narrow window the focus operations
// are the navigation between the columns.
class MainLayoutController : public ChangeNotifier
{
    Q_OBJECT
public:
    static MainLayoutController *instance();

    bool isCategoryMenuShow() const { return m_categoryMenuShow; }
    bool isArticleListShow() const { return m_articleListShow; }
    bool isArticleListTagFilterShow() const { return m_tagFilterShow; }
    bool showSearchPanel() const { return m_searchPanelShow; }
    ColumnFlags flags() const { return {m_categoryMenuShow, m_articleListShow}; }

    // Both side columns hidden.
    void focusReader();
    // The left column hidden; the article list keeps its state.
    void focusArticleList();
    // Both side columns shown.
    void focusCategoryMenu();
    void toggleCategoryMenu();
    void toggleArticleList();
    void toggleArticleListTagFilter();
    void setShowSearchPanel(bool show);

    const std::optional<BackToTopAction> &back2ArticleListTop() const { return m_back2ArticleListTop; }
    const std::optional<BackToTopAction> &back2MarkNoteListTop() const { return m_back2MarkNoteListTop; }
    // Notify only when the owner differs from the stored one.
    void setBack2ArticleListTop(std::optional<BackToTopAction> action);
    void setBack2MarkNoteListTop(std::optional<BackToTopAction> action);

    // The main layout hands over its screen and size on every build; the first hand-over
    // completes the UI gate (UiReady) that start-up code waits for.
    static void setContext(QObject *context, QSize size);
    static QObject *context();
    static bool isWideScreen();

private:
    MainLayoutController() = default;
    void setFlags(bool categoryMenu, bool articleList);
    bool setBackToTop(std::optional<BackToTopAction> &slot, std::optional<BackToTopAction> action);

    bool m_categoryMenuShow = true;
    bool m_articleListShow = true;
    bool m_tagFilterShow = false;
    bool m_searchPanelShow = false;
    std::optional<BackToTopAction> m_back2ArticleListTop;
    std::optional<BackToTopAction> m_back2MarkNoteListTop;
};
