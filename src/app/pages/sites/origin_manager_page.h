#pragma once

#include "prefs/origin.h"
#include "util/task.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// A row that the pointer can swipe away towards its end edge only; behind it, while it moves,
// a sweeping-delete icon on the primary colour. A swipe past 40 % of its width removes it.
class SwipeToRemoveRow : public QWidget
{
    Q_OBJECT
public:
    explicit SwipeToRemoveRow(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    int offset() const { return m_offset; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void swipedAway();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabel();

    QLabel *m_label;
    int m_offset = 0;
    std::optional<int> m_pressX;
};

// "网页模式源地址管理": the sites whose articles open as web pages, one row each, removed by
// a swipe to the right. The list is taken afresh from the store whenever it changes.
class OriginManagerPage : public QWidget
{
    Q_OBJECT
public:
    // Pushed on the nearest page stack of the context; completes when it is closed.
    static Task<> open(QWidget *context);

    explicit OriginManagerPage(QWidget *parent = nullptr);

    QList<SwipeToRemoveRow *> rows() const;
    QLabel *emptyLabel() const { return m_empty; }

private:
    void refresh();
    void removeOrigin(const Origin &origin);

    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QLabel *m_empty;
};
