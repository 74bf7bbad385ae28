#pragma once

// What a window manager's close button does: asks the X window to close (WM_DELETE_WINDOW),
// as the program's own window then gets a close event. Kept apart from Qt's headers, which
// Xlib's macros would clash with.
bool askWindowToClose(unsigned long window);
