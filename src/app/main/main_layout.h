#pragma once

#include <QWidget>

#include <functional>

class ArticleListColumn;
class QPropertyAnimation;
class SearchPage;

// The main screen: the left column, the article list column and the reader column in one
// stack, placed by the column controller's flags and moved over 180 ms when they change.
class MainLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumnMoveMs = 180;

    explicit MainLayout(bool requireLogin, QWidget *parent = nullptr);

    bool requireLogin() const { return m_requireLogin; }
    QWidget *categoryMenuColumn() const { return m_menu; }
    ArticleListColumn *articleListColumn() const { return m_list; }
    QWidget *readerColumn() const { return m_reader; }
    // Shown over the left column while the search-panel flag is set; none otherwise.
    SearchPage *searchPage() const { return m_searchPage; }
    // The columns cover the layout, which itself never paints: its first frame is the left
    // column's, which shows whenever the layout first builds.
    void runAfterFirstFrame(std::function<void()> fn);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place(bool animated);
    void placeSearchPage(const QRect &menu);
    void moveColumn(QWidget *column, QPropertyAnimation *animation, const QRect &to, bool animated);
    void applyTheme();

    bool m_requireLogin;
    QWidget *m_menu;
    ArticleListColumn *m_list;
    QWidget *m_reader;
    QPropertyAnimation *m_menuMove;
    QPropertyAnimation *m_listMove;
    QPropertyAnimation *m_readerMove;
    SearchPage *m_searchPage = nullptr;
};
