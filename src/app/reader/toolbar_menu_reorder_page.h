#pragma once

#include "util/task.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

// The page on which the reader's tools are dragged into a new order; every drop is stored.
namespace ToolbarMenuReorderPage {

inline constexpr int kDragDelayMs = 500;

Task<> open(QWidget *context);

// The list of the page: rows keyed by tool key. A row held for kDragDelayMs lifts and follows
// the pointer, drawn as it looks; where it is let go the new order is stored at once. The drag
// stays inside the window, so nothing waits in an event loop of its own.
class ReorderList : public QListWidget
{
    Q_OBJECT
public:
    explicit ReorderList(QWidget *parent = nullptr);
    // What a drop of the row at oldIndex at newIndex (counted before the removal) does.
    void moveRow(int oldIndex, int newIndex);
    bool isDragging() const { return m_ghost != nullptr; }
    // Where a row let go at this point of the viewport lands, counted before the removal.
    int dropIndexAt(QPoint viewportPoint) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void lift();
    void follow(QPoint viewportPoint);
    void endDrag();

    QStringList m_shownKeys;
    QTimer m_hold;
    int m_pressedRow = -1;
    QPoint m_pressedAt;
    QPoint m_grabOffset;
    QPointer<QLabel> m_ghost;
    QPointer<QWidget> m_gap;
};

} // namespace ToolbarMenuReorderPage
