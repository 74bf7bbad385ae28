#pragma once

#include <functional>

class QWidget;

// Runs `fn` once, right after the widget has been painted for the first time, so work started
// there never runs before the user can see the widget. A widget whose window is not on screen
// when it is shown gets no frame to wait for: then it runs right after showing.
void runAfterFirstFrame(QWidget *widget, std::function<void()> fn);
