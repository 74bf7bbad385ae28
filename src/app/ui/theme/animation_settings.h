#pragma once

// The one place screens ask whether to animate: the setting `animationDisabled` turns every
// route, dialog, sheet and toast motion into an instant change (and lets tests run without time).
bool animationsDisabled();
// The given duration in ms, or 0 when animations are off.
int animationDuration(int milliseconds = 300);
