#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A column of rows that a long press picks up and the pointer carries to a new place. The
// drop reports the old index and the index it was dropped before, counted before the row
// was taken out.
class ReorderableRows : public QWidget
{
    Q_OBJECT
public:
    using OnReorder = std::function<void(int oldIndex, int newIndex)>;

    explicit ReorderableRows(OnReorder onReorder, QWidget *parent = nullptr);

    // The column takes the rows and deletes the ones it held.
    void setRows(const QList<QWidget *> &rows);
    const QList<QWidget *> &rows() const { return m_rows; }
    bool isDragging() const { return bool(m_dragged); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickUp(QWidget *row);
    void follow(int y);
    void drop();

    OnReorder m_onReorder;
    QVBoxLayout *m_column;
    QList<QWidget *> m_rows;
    QPointer<QWidget> m_dragged;
    int m_from = -1;
    int m_at = -1;
};
