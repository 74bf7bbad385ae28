/*
 * Lets a held row be carried through its column: a hold calls pickUp(), each move calls follow()
 * and the release calls drop(). During the drag only the layout changes; m_rows keeps the old
 * order until the drop, with m_from and m_at holding the start and the present place.
 */
#include "pages/categories/reorderable_rows.h"

#include "ui/controls/press_and_hold.h"
#include "ui/theme/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

ReorderableRows::ReorderableRows(OnReorder onReorder, QWidget *parent)
    : QWidget(parent), m_onReorder(std::move(onReorder)), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void ReorderableRows::setRows(const QList<QWidget *> &rows)
{
    // New rows end a drag in progress, so later moves are ignored.
    m_dragged = nullptr;
    for (QWidget *old : std::as_const(m_rows)) {
        m_column->removeWidget(old);
        // Deleted later because drop() calls m_onReorder from inside an event of the row, and a
        // host may answer with setRows().
        old->deleteLater();
    }
    m_rows = rows;
    for (QWidget *row : rows) {
        m_column->addWidget(row);
        PressAndHold *hold = PressAndHold::attach(row);
        connect(hold, &PressAndHold::held, this, [this, row] { pickUp(row); });
        // Installed after the hold detector, so it sees the carrying moves first.
        row->installEventFilter(this);
    }
}

void ReorderableRows::pickUp(QWidget *row)
{
    m_dragged = row;
    m_from = int(m_rows.indexOf(row));
    m_at = m_from;
    auto *lift = new QGraphicsDropShadowEffect(row);
    lift->setBlurRadius(12);
    lift->setOffset(0, 2);
    lift->setColor(withAlpha(currentTheme().bottomAppBarShadow, 90));
    row->setGraphicsEffect(lift);
    row->raise();
}

void ReorderableRows::follow(int y)
{
    // The place among the other rows: after every one whose middle is above the pointer.
    int place = 0;
    for (QWidget *row : std::as_const(m_rows)) {
        // With A, B, C each 50 high and A carried to y = 120, B's middle (74) counts and C's (124)
        // does not, so A goes to place 1.
        if (row != m_dragged && row->geometry().center().y() < y)
            ++place;
    }
    if (place == m_at)
        return;
    m_at = place;
    m_column->removeWidget(m_dragged);
    m_column->insertWidget(place, m_dragged);
    // Applied at once, so the next move measures the rows where they now are.
    m_column->activate();
}

void ReorderableRows::drop()
{
    QWidget *row = m_dragged;
    m_dragged = nullptr;
    row->setGraphicsEffect(nullptr);
    const int from = m_from;
    const int at = m_at;
    m_rows.move(from, at);
    // The new index counts the row as still in its old place: from 1 to 3 reports (1, 4), from 3
    // to 1 reports (3, 1).
    if (from != at && m_onReorder)
        m_onReorder(from, at > from ? at + 1 : at);
}

bool ReorderableRows::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_dragged || watched != m_dragged)
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the row, which itself moves, so it is mapped to the column
        // first.
        follow(m_dragged->mapTo(this, mouse->position().toPoint()).y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Left to the hold detector too, which swallows the release so the row is not tapped.
        drop();
        return false;
    }
    return false;
}
