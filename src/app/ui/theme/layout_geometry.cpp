/*
 * Works out sizes and positions for dialogs, sheets, cards, menus and toasts by plain arithmetic
 * on the window's size, with no stored state. The wide-screen test is handed to ColumnGeometry, so
 * the presenters and the column layout share one threshold.
 */
#include "ui/theme/layout_geometry.h"

#include "store/layout/column_rects.h"

#include <QtGlobal>

#include <algorithm>

namespace LayoutGeometry {

bool isWideScreen(int windowWidth)
{
    return ColumnGeometry::checkIsWideScreen(windowWidth);
}

int dialogMaxHeight(int windowHeight)
{
    // The margin applies in full once the threshold is passed: a window 760 high allows 760, one
    // 761 high allows 501.
    return windowHeight > kTallWindowHeight ? windowHeight - kTallWindowDialogMargin : windowHeight;
}

QRect centredDialogRect(QSize window, int preferredHeight, int keyboardHeight)
{
    const int width = std::min(kDialogMaxWidth, window.width());
    const int height = std::clamp(preferredHeight, 0, dialogMaxHeight(window.height()));
    // The keyboard moves the centre up but does not reduce the height: window 800, keyboard 300
    // and dialog 400 give a top of 50.
    const int room = window.height() - keyboardHeight;
    return QRect((window.width() - width) / 2, (room - height) / 2, width, height);
}

QRect bottomSheetRect(QSize window, int preferredHeight)
{
    const int height = std::clamp(preferredHeight, 0, window.height());
    return QRect(0, window.height() - height, window.width(), height);
}

std::optional<QRect> responsiveCardRect(QSize area, int keyboardHeight)
{
    const qreal w = area.width();
    if (w < kCardMinWindowWidth)
        return std::nullopt;
    // A third of the width within the limits: 1200 gives 500, 1800 gives 600, 3000 gives 800.
    const qreal cardWidth = std::clamp(w / 3, qreal(kCardMinWidth), qreal(kCardMaxWidth));
    const qreal available = area.height() - keyboardHeight;
    const qreal cardHeight = std::min(cardWidth, available - kCardVerticalRoom);
    return QRect(qRound((w - cardWidth) / 2), qRound((available - cardHeight) / 2), qRound(cardWidth), qRound(cardHeight));
}

ContextMenuPlacement placeContextMenu(QPoint requested, int menuHeight, QSize window)
{
    // Keeps the upper bound from going below 0 in a window narrower than the menu, since
    // std::clamp needs its bounds in order.
    const int maxLeft = std::max(0, window.width() - kContextMenuWidth);
    const int left = std::clamp(requested.x(), 0, maxLeft);
    const int top = requested.y();
    const int overflow = menuHeight - (window.height() - top);
    if (overflow <= 0)
        return {QRect(left, top, kContextMenuWidth, menuHeight), false};
    // The requested top cancels out of this test, which holds exactly when the menu is shorter
    // than the window. With window 600, top 500 and menu 150, the overflow is 50 and the menu
    // moves up to 450.
    if (top > overflow)
        return {QRect(left, top - overflow, kContextMenuWidth, menuHeight), false};
    return {QRect(left, 0, kContextMenuWidth, window.height()), true};
}

int toastAvailableWidth(int windowWidth)
{
    return windowWidth - 2 * kToastSideMargin;
}

bool toastIsWide(int windowWidth)
{
    return toastAvailableWidth(windowWidth) >= kToastWideFormWidth;
}

int responsiveScaffoldBodyWidth(int availableWidth)
{
    return availableWidth <= kReadableBodyWidth ? availableWidth : kReadableBodyWidth;
}

} // namespace LayoutGeometry
