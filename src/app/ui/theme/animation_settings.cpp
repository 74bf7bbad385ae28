/*
 * Forwards both animation questions to the preferences layer, asking it afresh on each call.
 */
#include "ui/theme/animation_settings.h"

#include "prefs/settings_provider.h"
#include "prefs/app_settings.h"

bool animationsDisabled()
{
    return AppSettings::animationDisabled.get();
}

int animationDuration(int milliseconds)
{
    return SettingsProvider::instance()->animationDuration(milliseconds);
}
