/*
 * Offers a scrolled list's way back to its top through a slot of the layout controller, and
 * carries out the scroll. The caller names the slot by its getter and setter, so the same code
 * serves any slot of that shape.
 */
#include "main/back_to_top.h"

#include "prefs/app_settings.h"

#include <QAbstractScrollArea>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace BackToTop {

void publish(QAbstractScrollArea *list, bool offered, Getter get, Setter set)
{
    MainLayoutController *layout = MainLayoutController::instance();
    if (!offered) {
        // Another list may have filled the slot since, so only the owner's own offer is cleared.
        const std::optional<BackToTopAction> &current = (layout->*get)();
        if (current && current->owner == list)
            (layout->*set)(std::nullopt);
        return;
    }
    // The stored action can outlive the list; the guarded pointer turns null then and the action
    // does nothing.
    QPointer<QAbstractScrollArea> self(list);
    (layout->*set)(BackToTopAction{list, [self] {
                                       if (self)
                                           scrollUp(self, false);
                                   }});
}

void scrollUp(QAbstractScrollArea *list, bool jump)
{
    QScrollBar *bar = list->verticalScrollBar();
    if (jump || AppSettings::animationDisabled.get()) {
        bar->setValue(0);
        return;
    }
    // No start value is set, so the run begins at the bar's current position.
    auto *animation = new QPropertyAnimation(bar, "value", list);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace BackToTop
