#pragma once

#include "store/layout/main_layout_controller.h"

#include <QPointer>

class QAbstractScrollArea;

// The back-to-top offer of a scrolling list: published in one of the column controller's
// slots while the list is scrolled far enough, withdrawn (only by its owner) otherwise.
namespace BackToTop {

using Getter = const std::optional<BackToTopAction> &(MainLayoutController::*)() const;
using Setter = void (MainLayoutController::*)(std::optional<BackToTopAction>);

void publish(QAbstractScrollArea *list, bool offered, Getter get, Setter set);
// Scrolls the list to its top: at once when asked or with animations off, else over 300 ms.
void scrollUp(QAbstractScrollArea *list, bool jump);

} // namespace BackToTop
