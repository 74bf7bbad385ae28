#pragma once

#include "util/task.h"

#include <QListWidget>

// The page on which the reader's tools are dragged into a new order; every drop is stored.
namespace ToolbarMenuReorderPage {

inline constexpr int kDragDelayMs = 500;

Task<> open(QWidget *context);

// The list of the page: rows keyed by tool key, a drag starts only after a press of
// kDragDelayMs, and a drop stores the new order at once.
class ReorderList : public QListWidget
{
    Q_OBJECT
public:
    explicit ReorderList(QWidget *parent = nullptr);
    // What a drop of the row at oldIndex at newIndex (counted before the removal) does.
    void moveRow(int oldIndex, int newIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuild();

    QStringList m_shownKeys;
    qint64 m_pressedAt = 0;
};

} // namespace ToolbarMenuReorderPage
