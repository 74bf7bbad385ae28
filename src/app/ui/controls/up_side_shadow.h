#pragma once

class QGraphicsEffect;

// The shadow of bottom bars: offset 1 down, blur radius 3, the theme's surface tint (its
// primary colour) at alpha 80. The widget takes ownership when it is set on it.
QGraphicsEffect *withUpSideShadow();
