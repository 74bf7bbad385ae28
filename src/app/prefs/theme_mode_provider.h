#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

enum class ThemeMode { System, Light, Dark };

// Whether the application is drawn light or dark: the user's choice per account (preference
// "brightness"), a preview while the reader-theme editor is open, or the platform's brightness.
class ThemeModeProvider : public QObject
{
    Q_OBJECT
public:
    // True when the platform is dark. Qt 6.4 has no colour-scheme query, so the default
    // judges the application palette's window colour.
    using PlatformBrightnessSource = std::function<bool()>;

    static ThemeModeProvider *instance();
    static void reset();
    static void setPlatformBrightnessSource(PlatformBrightnessSource source);

    ThemeMode themeMode() const;
    bool isDarkMode() const;
    QString themeModeName() const;

    void darkMode();
    void lightMode();
    void followSystem();
    void setPreview(bool dark);
    void endPreview();

    // Called when the platform's look changes; listeners hear of it only while the user
    // follows the system.
    void didChangePlatformBrightness();

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeModeProvider();
    void resetStoredMode();
    void choose(ThemeMode mode);

    ThemeMode m_storedMode = ThemeMode::System;
    std::optional<ThemeMode> m_preview;
};
