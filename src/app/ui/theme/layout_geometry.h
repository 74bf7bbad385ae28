#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The size rules of the shared presenters, as pure functions of the window's logical size.
namespace LayoutGeometry {

constexpr int kDialogMaxWidth = 400;
constexpr int kTallWindowHeight = 760;
constexpr int kTallWindowDialogMargin = 260;
constexpr int kCardMinWindowWidth = 500;
constexpr int kCardMinWidth = 500;
constexpr int kCardMaxWidth = 800;
constexpr int kCardVerticalRoom = 40;
constexpr int kContextMenuWidth = 210;
constexpr int kToastSideMargin = 14;
constexpr int kToastTopMargin = 42;
constexpr int kToastWideFormWidth = 600;
constexpr int kReadableBodyWidth = 500;

// The main layout's rule (wider than 670): modal content opens as a centred dialog there,
// else as a sheet.
bool isWideScreen(int windowWidth);

int dialogMaxHeight(int windowHeight);
// At most 400 wide, at most dialogMaxHeight high, centred above the keyboard.
QRect centredDialogRect(QSize window, int preferredHeight, int keyboardHeight = 0);
// Full width, as tall as the content up to the window height, resting on the bottom edge.
QRect bottomSheetRect(QSize window, int preferredHeight);

// The centred card of a responsive page; none when the page fills the window.
std::optional<QRect> responsiveCardRect(QSize area, int keyboardHeight = 0);

struct ContextMenuPlacement
{
    QRect rect;
    bool fillsWindowHeight = false; // the content scrolls
    bool operator==(const ContextMenuPlacement &) const = default;
};
// Moves a menu that would overflow the bottom edge up; one at least as tall as the window
// starts at the top and scrolls. Horizontally it is kept inside the window too.
ContextMenuPlacement placeContextMenu(QPoint requested, int menuHeight, QSize window);

// The toast card shows its action and close button only when it has 600 pixels.
bool toastIsWide(int windowWidth);
int toastAvailableWidth(int windowWidth);

int responsiveScaffoldBodyWidth(int availableWidth);

} // namespace LayoutGeometry
