#pragma once

// The application's screens in the light or dark theme that the theme-mode store chooses,
// drawn in the app font when the settings use it; applied now and again at every change.
void followAppTheme();

// Before any settings are read (the first-run font screen): the platform's brightness, no app font.
void applyPlatformTheme();
