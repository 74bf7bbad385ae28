/*
 * Forwards both animation queries to the SettingsProvider singleton, so components need not know
 * it.
 */
#include "component/animation_settings.h"

#include "store/settings_provider.h"

bool animationsDisabled()
{
    return SettingsProvider::instance()->animationDisabled();
}

int animationDuration(int milliseconds)
{
    return SettingsProvider::instance()->animationDuration(milliseconds);
}
