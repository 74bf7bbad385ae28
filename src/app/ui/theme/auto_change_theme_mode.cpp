/*
 * Wraps one child widget and recomputes a system-bar style from the dark-mode flag and the surface
 * colour whenever either source signals, announcing only real differences.
 */
#include "ui/theme/auto_change_theme_mode.h"

#include "ui/theme/app_theme.h"
#include "prefs/theme_mode_provider.h"

#include <QVBoxLayout>

SystemUiOverlayStyle SystemUiOverlayRewriter::compute(bool darkMode, const QColor &surface)
{
    return SystemUiOverlayStyle{darkMode, surface};
}

AutoChangeThemeMode::AutoChangeThemeMode(QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setChild(child);
    connect(ThemeModeProvider::instance(), &ThemeModeProvider::changed, this, &AutoChangeThemeMode::rewrite);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &AutoChangeThemeMode::rewrite);
    // Works out the first style; no receiver can be connected yet, so hosts read it through
    // style().
    rewrite();
}

void AutoChangeThemeMode::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child) {
        layout()->removeWidget(m_child);
        // Deferred deletion lets an old child that is still on the call stack finish; callers must
        // not keep using it.
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        layout()->addWidget(child);
    update();
}

void AutoChangeThemeMode::rewrite()
{
    const SystemUiOverlayStyle next =
        SystemUiOverlayRewriter::compute(ThemeModeProvider::instance()->isDarkMode(), currentTheme().scheme.surface);
    if (next == m_style)
        return;
    m_style = next;
    Q_EMIT styleChanged();
}
