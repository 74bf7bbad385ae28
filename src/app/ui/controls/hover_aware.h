#pragma once

#include <QAbstractButton>
#include <QEnterEvent>
#include <QEvent>

// What buttons and cards that light up under the pointer share: isHovered() follows the
// pointer's enter and leave, and every change repaints. Base is the widget class built on.
template<typename Base>
class HoverAware : public Base
{
public:
    using Base::Base;

    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        this->update();
        Base::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        this->update();
        Base::leaveEvent(event);
    }

private:
    bool m_hovered = false;
};

using HoverButton = HoverAware<QAbstractButton>;
