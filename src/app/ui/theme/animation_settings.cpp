#include "ui/theme/animation_settings.h"

#include "prefs/settings_provider.h"

bool animationsDisabled()
{
    return SettingsProvider::instance()->animationDisabled();
}

int animationDuration(int milliseconds)
{
    return SettingsProvider::instance()->animationDuration(milliseconds);
}
