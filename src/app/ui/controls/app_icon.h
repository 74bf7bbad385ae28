#pragma once

#include <QIcon>

// The program's own icon: the window's, the task bar's and, as a file beside the program,
// the desktop entry's.
QIcon applicationIcon();
