#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class BackIconButton;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace ArticleList {

// The bar over the article list: the side-panel toggle, the title of what is shown and the
// tag-filter button; in bulk mode the bulk action bar instead. Between the two the contents
// scale, the old out and the new in, unless animations are off.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinHeight = 56;
    static constexpr int kSwapMs = 200;

    explicit ToolBar(QWidget *parent = nullptr);

    // The side-panel toggle's flag and caption: set while both side columns show.
    static bool sidePanelExpanded();
    static QString sidePanelCaption();

    BackIconButton *sidePanelButton() const { return m_sidePanel; }
    QLabel *title() const { return m_title; }
    QAbstractButton *tagFilterButton() const { return m_tagFilter; }
    // Whether the tag-filter button shows its filled icon.
    bool tagFilterIconFilled() const;
    // The bulk action bar while in bulk mode, else null.
    QWidget *bulkBar() const { return m_bulkBar; }
    bool isSwapping() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildListBar();
    void rebuildSidePanelButton();
    void followLayout();
    void followShownList();
    void followBulkMode();
    void swapTo(QWidget *content);

    QStackedWidget *m_stack;
    QWidget *m_listBar;
    BackIconButton *m_sidePanel = nullptr;
    QLabel *m_title = nullptr;
    QAbstractButton *m_tagFilter = nullptr;
    QPointer<QWidget> m_bulkBar;
    QWidget *m_swapOverlay;
    QVariantAnimation *m_swap;
    QPixmap m_outgoing;
    QPixmap m_incoming;
};

} // namespace ArticleList
