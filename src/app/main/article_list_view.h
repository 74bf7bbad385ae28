#pragma once

#include "main/article_list_model.h"
#include "main/article_list_rules.h"

#include <QListView>
#include <QPointer>

class ArticleLinkRoad;
class ArticleRowDelegate;
class HeaderActionButton;
class StickyHeader;

// The scrolling list of the article column: the rows of the current article store under
// section headers that stay on top while their rows scroll. It asks for the next page near
// the end, offers the way back to the top once scrolled far, and opens a tapped article.
class ArticleListView : public QListView
{
    Q_OBJECT
public:
    explicit ArticleListView(QWidget *parent = nullptr);
    ~ArticleListView() override;

    void setStore(std::shared_ptr<ArticleStore> store);
    void setLinkRoad(ArticleLinkRoad *road);
    ArticleListModel *listModel() const { return m_model; }
    ArticleRowDelegate *rowDelegate() const { return m_delegate; }

    // The row for the article with that id; -1 when it is not loaded.
    int rowOfArticle(qint64 id) const;
    void tapRow(int row);
    void pressHeaderAction(ArticleListModel::Section section, ArticleListModel::HeaderAction action);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void onScrolled();
    void publishBackToTop(bool offered);
    void placeStickyHeader();
    void placeHeaderButtons();
    void backToTop(bool jump);

    ArticleListModel *m_model;
    ArticleRowDelegate *m_delegate;
    StickyHeader *m_sticky;
    QList<HeaderActionButton *> m_headerButtons;
    QPointer<ArticleLinkRoad> m_road;
};
