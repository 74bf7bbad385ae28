/*
 * Decides whether the application shows dark or light from three inputs: a temporary preview, the
 * stored choice, and the platform's brightness when that choice is to follow the system. Changes
 * to the first two emit changed(), which carries no value, so listeners ask again for the current
 * mode. The platform's changes arrive through an event filter on the application object and are
 * passed on only while the stored choice follows the system.
 */
#include "prefs/theme_mode_provider.h"

#include "prefs/preference.h"
#include "util/palette_brightness.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString kBrightness = QStringLiteral("brightness");
const QString kDark = QStringLiteral("dark");
const QString kLight = QStringLiteral("light");

bool paletteIsDark()
{
    return isDarkPalette(QGuiApplication::palette());
}

// Starts with the palette test and is never empty, because the setter puts that test back when
// given an empty function; calling an empty std::function would throw.
ThemeModeProvider::PlatformBrightnessSource &brightnessSource()
{
    static ThemeModeProvider::PlatformBrightnessSource source = paletteIsDark;
    return source;
}
} // namespace

ThemeModeProvider *ThemeModeProvider::instance()
{
    static ThemeModeProvider *store = new ThemeModeProvider();
    return store;
}

ThemeModeProvider::ThemeModeProvider()
{
    resetStoredMode();
    // The filter is installed only here, so the application object must exist before the first
    // instance() call for palette changes to be noticed.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Lets Preference have the mode read again; reset() is static and reaches the object through
    // instance().
    Preference::setResetter(Preference::Resetter::ThemeMode, &ThemeModeProvider::reset);
}

void ThemeModeProvider::reset()
{
    instance()->resetStoredMode();
}

void ThemeModeProvider::setPlatformBrightnessSource(PlatformBrightnessSource source)
{
    brightnessSource() = source ? std::move(source) : PlatformBrightnessSource(paletteIsDark);
}

// Only the exact lower-case words choose a mode; anything else follows the system.
void ThemeModeProvider::resetStoredMode()
{
    const QString stored = Preference::getString(kBrightness).value_or(QString());
    if (stored == kDark)
        m_storedMode = ThemeMode::Dark;
    else if (stored == kLight)
        m_storedMode = ThemeMode::Light;
    else
        m_storedMode = ThemeMode::System;
    Q_EMIT changed();
}

ThemeMode ThemeModeProvider::themeMode() const
{
    // A preview hides the stored mode without changing it.
    return m_preview.value_or(m_storedMode);
}

bool ThemeModeProvider::isDarkMode() const
{
    const ThemeMode mode = themeMode();
    // A preview is either dark or light, so the platform is asked only when none is open and the
    // stored mode is System.
    if (mode == ThemeMode::System)
        return brightnessSource()();
    return mode == ThemeMode::Dark;
}

QString ThemeModeProvider::themeModeName() const
{
    return isDarkMode() ? kDark : kLight;
}

void ThemeModeProvider::darkMode()
{
    Preference::setString(kBrightness, kDark);
    choose(ThemeMode::Dark);
}

void ThemeModeProvider::lightMode()
{
    Preference::setString(kBrightness, kLight);
    choose(ThemeMode::Light);
}

void ThemeModeProvider::followSystem()
{
    // Following the system is stored as the absence of the key, which resetStoredMode() reads back
    // as System.
    Preference::remove(kBrightness);
    choose(ThemeMode::System);
}

void ThemeModeProvider::choose(ThemeMode mode)
{
    m_storedMode = mode;
    Q_EMIT changed();
}

void ThemeModeProvider::setPreview(bool dark)
{
    // Nothing is written to the preferences. A mode chosen during a preview is stored at once but
    // takes effect only after endPreview().
    m_preview = dark ? ThemeMode::Dark : ThemeMode::Light;
    Q_EMIT changed();
}

void ThemeModeProvider::endPreview()
{
    m_preview.reset();
    Q_EMIT changed();
}

// Any stored text other than the two words also follows the system, so the held mode is
// asked rather than whether the preference is absent.
void ThemeModeProvider::didChangePlatformBrightness()
{
    if (m_storedMode == ThemeMode::System)
        Q_EMIT changed();
}

bool ThemeModeProvider::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object also sees events bound for other objects, so the check on
    // the receiver limits this to the application's own palette event. The base class result is
    // returned afterwards so that the event goes on to its normal handling.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        didChangePlatformBrightness();
    return QObject::eventFilter(watched, event);
}
