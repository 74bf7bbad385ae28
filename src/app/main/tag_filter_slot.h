#pragma once

#include "main/article_list_tag_filter.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;

// The room above the article list for the tag filter panel: open while the layout asks for
// the filter and the shown list is a favourites list that offers it, else closed. It grows and
// shrinks with the application's animation time.
class TagFilterSlot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGreatestHeight = 200;

    explicit TagFilterSlot(QWidget *parent = nullptr);

    ArticleListTagFilter *panel() const { return m_panel; }
    bool isOpen() const { return m_panel && m_open; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void animateTo(int height);
    void placePanel();
    void dropPanel();
    int openHeight() const;

    QPointer<ArticleListTagFilter> m_panel;
    bool m_open = false;
    QVariantAnimation *m_grow;
};
