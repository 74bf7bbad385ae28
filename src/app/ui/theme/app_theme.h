#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// One text style of the type scale; sizes are logical pixels.
struct TextStyle
{
    QColor color;
    qreal size = 14;
    int weight = QFont::Normal;
    qreal letterSpacing = 0;
    bool usesAppFamily = false;
};

// The text styles of a theme, named as in the type scale the screens are written against.
struct TextTheme
{
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct ColorScheme
{
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    QColor outline, outlineVariant, inverseSurface, onInverseSurface;
};

struct ButtonStyle
{
    QColor iconColor; // invalid: the scheme's primary
    int paddingHorizontal = 14;
    int paddingVertical = 0;
    qreal labelSize = 14;
    int labelWeight = QFont::Bold;
    qreal letterSpacing = 0;
    QColor labelColor; // invalid: the scheme's primary
};

// The application's look, light or dark: colour roles, component colours and text styles.
// Screens read the current one through AppThemeHub; the reader page has themes of its own.
struct AppTheme
{
    ColorScheme scheme;
    TextTheme text;
    std::optional<QString> fontFamily; // none: the toolkit's default font

    QColor divider;
    QColor sheetBackground;
    QColor sheetBarrier;
    int bottomAppBarElevation = 5;
    QColor bottomAppBarSurfaceTint;
    QColor bottomAppBarShadow;
    QColor dialogBackground;
    // Floating surfaces (sheets, dialogs, menus, toasts): a shadow cannot be seen on a dark
    // window, so there they carry a hairline edge, and menus and toasts a lighter surface.
    QColor floatingEdge; // invalid: none
    QColor raisedSurface;
    QColor fabForeground, fabBackground;
    QColor icon;
    QColor listText;
    QColor expansionText;
    QColor cursor, selection, selectionHandle;
    QColor disabled;
    ButtonStyle textButton;
    ButtonStyle outlinedButton;

    bool isDark() const { return scheme.dark; }
    // The app family first, then the CJK face of the same design, so Chinese text always has glyphs.
    QStringList fontFamilies() const;
    QFont font(const TextStyle &style) const;
    QFont font(qreal pixelSize, int weight = QFont::Normal) const;
    QPalette palette() const;
    QString styleSheet() const;
};

TextTheme buildTextLightTheme(const std::optional<QString> &fontFamily);
TextTheme buildTextDarkTheme(const std::optional<QString> &fontFamily);
AppTheme buildLightTheme(const std::optional<QString> &fontFamily);
AppTheme buildDarkTheme(const std::optional<QString> &fontFamily);

// Every pushed page, on every platform, enters and leaves the same way.
enum class PageTransition { FadeUpwards };
PageTransition pageTransitionsTheme();

// Holds the theme in force and pushes it into the application's palette, style sheet and font.
class AppThemeHub : public QObject
{
    Q_OBJECT
public:
    static AppThemeHub &instance();

    const AppTheme &theme() const { return m_theme; }
    void apply(const AppTheme &theme);
    // Whether the platform's own look is dark, judged from the palette the application had
    // before a theme was first applied: the applied palette is the app's, not the platform's.
    bool platformIsDark() const;

Q_SIGNALS:
    void changed();

private:
    AppThemeHub();
    AppTheme m_theme;
    std::optional<QPalette> m_platformPalette;
};

inline const AppTheme &currentTheme()
{
    return AppThemeHub::instance().theme();
}

// A colour with its alpha replaced (0..255), as the Parts give "colour at alpha N".
QColor withAlpha(const QColor &color, int alpha);
QString cssColor(const QColor &color);
// The colour a label (or any widget drawing its palette's text) writes in.
void setTextColor(QWidget *widget, const QColor &color);

// Runs apply with the theme in force now and again after every switch, for as long as owner
// lives: the way a widget that sets colours (a style sheet, a palette, a tinted picture)
// keeps them in step with the theme instead of keeping those of the theme it was made in.
void followTheme(QObject *owner, std::function<void(const AppTheme &theme)> apply);
