#pragma once

#include "ui/controls/hover_aware.h"

#include <QWidget>

// What the list menu's rows and chips share: a left click released inside is a tap; with a
// long press enabled, a press held still is one instead and its tap is swallowed.
class MenuTapTarget : public HoverAware<QWidget>
{
    Q_OBJECT
public:
    explicit MenuTapTarget(QWidget *parent = nullptr);
    void enableLongPress();

Q_SIGNALS:
    void tapped();
    void held();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
