#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ArticleListColumn;
class CategoryListColumn;
class QPropertyAnimation;
class Route;

// The main screen: the left column, the article list column and the reader column in one
// stack, placed by the column controller's flags and moved over 180 ms when they change.
class MainLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumnMoveMs = 180;

    explicit MainLayout(bool requireLogin, QWidget *parent = nullptr);

    bool requireLogin() const { return m_requireLogin; }
    CategoryListColumn *categoryMenuColumn() const { return m_menu; }
    ArticleListColumn *articleListColumn() const { return m_list; }
    QWidget *readerColumn() const { return m_reader; }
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
    void moveColumn(QWidget *column, QPropertyAnimation *animation, const QRect &to, bool animated);
    void applyTheme();

    bool m_requireLogin;
    CategoryListColumn *m_menu;
    ArticleListColumn *m_list;
    QWidget *m_reader;
    QPropertyAnimation *m_menuMove;
    QPropertyAnimation *m_listMove;
    QPropertyAnimation *m_readerMove;
    QPointer<Route> m_drawer;
};
