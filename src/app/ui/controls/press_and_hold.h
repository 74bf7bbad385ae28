#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

// A long press for the mouse: holding the left button still on a widget for holdMs fires
// held() with the press position. The release that ends a hold is swallowed, so the
// widget's own click does not fire as well. Moving further than a drag distance cancels.
class PressAndHold : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultHoldMs = 500;

    // Watches target (for an item view, pass its viewport); owned by target.
    explicit PressAndHold(QWidget *target, int holdMs = kDefaultHoldMs);

    static PressAndHold *attach(QWidget *target, int holdMs = kDefaultHoldMs);

Q_SIGNALS:
    void held(QPoint position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fire();

    QPointer<QWidget> m_target;
    QTimer m_timer;
    QPoint m_pressPosition;
    bool m_fired = false;
};
