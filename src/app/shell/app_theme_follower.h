#pragma once

#include "ui/theme/app_theme.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

// The root view's theme switch: the light and dark themes built in the app font that the
// settings choose, the tone of the theme-mode store applied, and both themes built anew when
// the font changes. A change of tone fades the old look out over 200 ms.
class AppThemeSwitch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 200;

    // The transition covers `root`; none without one.
    explicit AppThemeSwitch(QWidget *root, QObject *parent = nullptr);

    const AppTheme &lightTheme() const { return m_light; }
    const AppTheme &darkTheme() const { return m_dark; }
    // Rebuilds the themes when the font changed and applies the chosen tone.
    void refresh();

private:
    void fadeOutOldLook();

    QPointer<QWidget> m_root;
    std::optional<QString> m_family;
    AppTheme m_light;
    AppTheme m_dark;
    bool m_applied = false;
};

// Once, without following later changes: the screens that show before the root view.
void applyChosenAppTheme();

// Before any settings are read (the first-run font screen): the platform's brightness, no app font.
void applyPlatformTheme();
