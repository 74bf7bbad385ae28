#pragma once

#include "ui/theme/layout_geometry.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class QScrollArea;

// A menu panel 210 wide at a window position, shown as the whole page of a modal route. It is
// measured once: moved up when it would overflow the bottom edge, made window-high and
// scrollable when it is at least as tall as the window, and kept inside the window sideways.
// It closes itself, once, when the window changes size.
class ContextMenu : public QWidget
{
    Q_OBJECT
public:
    ContextMenu(QWidget *content, QPoint position, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    bool fillsWindowHeight() const { return m_placement.fillsWindowHeight; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOnce();

    QWidget *m_content;
    QWidget *m_panel;
    QScrollArea *m_scroll = nullptr;
    QPoint m_position;
    QSize m_sizeAtOpening;
    bool m_placed = false;
    bool m_closedItself = false;
    LayoutGeometry::ContextMenuPlacement m_placement;
};
