#pragma once

#include "main/article_list_model.h"
#include "main/list_header.h"

#include <QDateTime>
#include <QStyledItemDelegate>

#include <functional>

// Paints every row of the article list, so that thousands of loaded rows cost no widgets:
// the article rows at their own heights, the section headers with their actions and the
// spacers between the sections.
class ArticleRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit ArticleRowDelegate(QObject *parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The article that the reader shows is filled with the selection colour.
    void setShownArticle(std::optional<qint64> id) { m_shownArticle = id; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    struct ActionRect {
        ArticleListModel::HeaderAction action;
        QRect rect;
    };
    static constexpr int kHeaderHeight = 40;
    // Where a header's actions lie in a header row's rectangle, right to left from its end.
    static QList<ActionRect> headerActionRects(const ArticleListModel &model, ArticleListModel::Section section, const QRect &rect);
    static ListHeader headerOf(const ArticleListModel &model, ArticleListModel::Section section);
    // What a header action says when pointed at; also its name for screen readers.
    static QString headerActionTip(ArticleListModel::HeaderAction action);
    // Draws a header; the sticky copy on top of the list uses it too.
    static void paintHeader(QPainter *painter, const ArticleListModel &model, ArticleListModel::Section section, const QRect &rect);

private:
    void paintArticle(QPainter *painter, const QRect &rect, const ArticleListModel &model, const ArticleListModel::Row &row) const;
    int articleHeight(const ArticleListModel::Row &row, int width) const;

    Clock m_clock;
    std::optional<qint64> m_shownArticle;
};
