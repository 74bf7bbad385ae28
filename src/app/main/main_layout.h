#pragma once

#include "store/link_road/article_link_road.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ArticleListColumn;
class CategoryListColumn;
namespace CategoryList {
class ToolBar;
}
class QPropertyAnimation;
class Route;
class SearchPage;

// The main screen: the left column, the article list column and the reader column in one
// stack, placed by the column controller's flags and moved over 180 ms when they change.
class MainLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumnMoveMs = 180;

    // The window builds the reader column, which the layout only places.
    explicit MainLayout(bool requireLogin, QWidget *readerColumn, QWidget *parent = nullptr);

    // The main layout a widget lies in; null outside one.
    static MainLayout *of(QWidget *widget);

    bool requireLogin() const { return m_requireLogin; }
    // The road on which the add button and taps on rows without content turn links into
    // articles; the window hands it over.
    void setLinkRoad(ArticleLinkRoad *road);
    ArticleLinkRoad *linkRoad() const { return m_road; }
    // The left column's header bar.
    CategoryList::ToolBar *categoryToolBar() const { return m_menuBar; }
    CategoryListColumn *categoryMenuColumn() const { return m_menu; }
    ArticleListColumn *articleListColumn() const { return m_list; }
    QWidget *readerColumn() const { return m_reader; }
    // Shown over the left column while the search-panel flag is set; none otherwise.
    SearchPage *searchPage() const { return m_searchPage; }
    // The columns cover the layout, which itself never paints: its first frame is the left
    // column's, which shows whenever the layout first builds.
    void runAfterFirstFrame(std::function<void()> fn);
    // Slides the application drawer in over the columns; a second call while it is open does
    // nothing. The barrier and the back key close it.
    void openDrawer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place(bool animated);
    void placeSearchPage(const QRect &menu);
    void moveColumn(QWidget *column, QPropertyAnimation *animation, const QRect &to, bool animated);

    bool m_requireLogin;
    QPointer<ArticleLinkRoad> m_road;
    CategoryList::ToolBar *m_menuBar;
    CategoryListColumn *m_menu;
    ArticleListColumn *m_list;
    QWidget *m_reader;
    QPropertyAnimation *m_menuMove;
    QPropertyAnimation *m_listMove;
    QPropertyAnimation *m_readerMove;
    QPointer<Route> m_drawer;
    SearchPage *m_searchPage = nullptr;
};
