/*
 * Builds the light and dark themes from literal colours and one shared type scale, and turns the
 * theme in force into Qt's palette, style sheet and font. A builder returns an AppTheme by value;
 * AppThemeHub::apply copies it into the hub, pushes the derived forms into the application and
 * then emits changed, which reruns the callbacks registered through followTheme. The hub starts
 * out holding the light theme, so currentTheme has real values before the first apply, but the
 * application itself is restyled only by apply.
 */
#include "ui/theme/app_theme.h"

#include "util/palette_brightness.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace {

const QString kCjkSerifFallback = QStringLiteral("Noto Serif CJK SC");
const QString kCjkSansFallback = QStringLiteral("Noto Sans CJK SC");

// The value reads 0xAARRGGBB and its alpha counts: 0x80000000 is black at alpha 128, and a colour
// written with a zero top byte would be fully transparent.
QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

TextStyle style(quint32 color, qreal size, int weight, qreal letterSpacing)
{
    return TextStyle{argb(color), size, weight, letterSpacing};
}

// The standard black type scale both themes start from.
TextTheme baseBlackTextTheme()
{
    // Black at three opacities: 0x8A is 138 of 255, about 54%, and 0xDD is 221 of 255, about 87%.
    constexpr quint32 k54 = 0x8A000000;
    constexpr quint32 k87 = 0xDD000000;
    constexpr quint32 kOpaque = 0xFF000000;
    TextTheme t;
    t.displayLarge = style(k54, 57, QFont::Normal, -0.25);
    t.displayMedium = style(k54, 45, QFont::Normal, 0);
    t.displaySmall = style(k54, 36, QFont::Normal, 0);
    t.headlineLarge = style(k54, 32, QFont::Normal, 0);
    t.headlineMedium = style(k54, 28, QFont::Normal, 0);
    t.headlineSmall = style(k87, 24, QFont::Normal, 0);
    t.titleLarge = style(k87, 22, QFont::Normal, 0);
    t.titleMedium = style(k87, 16, QFont::Medium, 0.15);
    t.titleSmall = style(kOpaque, 14, QFont::Medium, 0.1);
    t.bodyLarge = style(k87, 16, QFont::Normal, 0.5);
    t.bodyMedium = style(k87, 14, QFont::Normal, 0.25);
    t.bodySmall = style(k54, 12, QFont::Normal, 0.4);
    t.labelLarge = style(k87, 14, QFont::Medium, 0.1);
    t.labelMedium = style(kOpaque, 12, QFont::Medium, 0.5);
    t.labelSmall = style(kOpaque, 11, QFont::Medium, 0.5);
    return t;
}

// Styles not named here keep the values of the base scale, colour included.
TextTheme overriddenTextTheme(quint32 textColor, quint32 labelLargeColor)
{
    TextTheme t = baseBlackTextTheme();
    const QColor color = argb(textColor);
    for (TextStyle *s : {&t.headlineSmall, &t.titleMedium, &t.titleSmall, &t.bodyLarge, &t.bodyMedium, &t.labelSmall})
        s->color = color;
    // These two change in more than colour: titleLarge goes from Normal weight without spacing to
    // Medium with 0.15, labelLarge from 14 Medium to 15 Bold.
    t.titleLarge.color = color;
    t.titleLarge.weight = QFont::Medium;
    t.titleLarge.letterSpacing = 0.15;
    t.labelLarge.color = argb(labelLargeColor);
    t.labelLarge.weight = QFont::Bold;
    t.labelLarge.size = 15;
    return t;
}

} // namespace

TextTheme buildTextLightTheme(const std::optional<QString> &)
{
    return overriddenTextTheme(0xFF000000, 0xFF1976D2);
}

TextTheme buildTextDarkTheme(const std::optional<QString> &)
{
    TextTheme t = overriddenTextTheme(0xFFA0A0A8, 0xFF2196F3);
    // Set after the shared overrides, which leave bodySmall alone; 178 of 255 makes it the dark
    // text colour at about 70%.
    t.bodySmall.color = withAlpha(argb(0xFFA0A0A8), 178);
    return t;
}

AppTheme buildLightTheme(const std::optional<QString> &fontFamily)
{
    AppTheme t;
    ColorScheme &s = t.scheme;
    s.dark = false;
    s.primary = argb(0xFF000000);
    s.onPrimary = argb(0xFFFFFFFF);
    s.primaryContainer = argb(0xFF262626);
    s.onPrimaryContainer = argb(0xFFB1B1B1);
    s.secondary = argb(0xFF1F1F1F);
    s.onSecondary = argb(0xFFFFFFFF);
    s.secondaryContainer = argb(0xFF3F3F3F);
    s.onSecondaryContainer = argb(0xFFD5D3D3);
    s.tertiary = argb(0xFF686868);
    s.onTertiary = argb(0xFFFFFFFF);
    s.tertiaryContainer = argb(0xFFF4F4F4);
    s.onTertiaryContainer = argb(0xFF000000);
    s.error = argb(0xFFBA1A1A);
    s.onError = argb(0xFFFFFFFF);
    s.errorContainer = argb(0xFFFFDAD6);
    s.onErrorContainer = argb(0xFF410002);
    s.surface = argb(0xFFFFFFFF);
    s.onSurface = argb(0xFF1C1B1B);
    s.surfaceContainerHighest = argb(0xFFF1EDEC);
    s.onSurfaceVariant = argb(0xFF444749);
    s.outline = argb(0xFF000000);
    s.outlineVariant = argb(0xFFC4C7C8);
    s.inverseSurface = argb(0xFF313030);
    s.onInverseSurface = argb(0xFFF4F0EF);

    t.text = buildTextLightTheme(fontFamily);
    t.fontFamily = fontFamily;
    t.divider = withAlpha(argb(0xFF000000), 20);
    t.sheetBackground = argb(0xFFFFFFFF);
    t.sheetBarrier = argb(0x80000000);
    t.bottomAppBarSurfaceTint = argb(0xFFFFFFFF);
    t.bottomAppBarShadow = argb(0xFF000000);
    t.dialogBackground = argb(0xFFFFFFFF);
    // Copied by value, so the scheme's surface must be set before this. floatingEdge is not set in
    // this theme and stays invalid, which means no edge.
    t.raisedSurface = s.surface;
    t.fabForeground = argb(0xFF000000);
    t.fabBackground = argb(0xFFFFFFFF);
    t.icon = argb(0xFF000000);
    t.listText = argb(0xFF000000);
    t.expansionText = argb(0xFF000000);
    t.cursor = argb(0xFF1C1B1B);
    // Both selection colours derive from cursor, which must be set first: 127 of 255 is about half
    // opaque, 178 about 70%.
    t.selection = withAlpha(t.cursor, 127);
    t.selectionHandle = withAlpha(t.cursor, 178);
    t.disabled = argb(0x61000000);
    // The values follow ButtonStyle's field order: icon colour, horizontal padding, vertical
    // padding, label size, label weight, letter spacing, label colour. Reordering those fields
    // would change what the numbers here mean.
    t.textButton = ButtonStyle{argb(0xFF000000), 14, 0, 14, QFont::Bold, 0, argb(0xFF000000)};
    t.outlinedButton = ButtonStyle{QColor(), 14, 0, 14, QFont::Bold, 0, QColor()};
    return t;
}

AppTheme buildDarkTheme(const std::optional<QString> &fontFamily)
{
    AppTheme t;
    ColorScheme &s = t.scheme;
    s.dark = true;
    s.primary = argb(0xFFC6C6C6);
    s.onPrimary = argb(0xFF303030);
    s.primaryContainer = argb(0xFF000000);
    s.onPrimaryContainer = argb(0xFF969696);
    s.secondary = argb(0xFFC8C6C6);
    s.onSecondary = argb(0xFF303030);
    s.secondaryContainer = argb(0xFF272727);
    s.onSecondaryContainer = argb(0xFFB4B2B2);
    s.tertiary = argb(0xFFC7C6C6);
    s.onTertiary = argb(0xFF303031);
    s.tertiaryContainer = argb(0xFF202020);
    s.onTertiaryContainer = argb(0xFFC6C6C6);
    s.error = argb(0xFFFFB4AB);
    s.onError = argb(0xFF690005);
    s.errorContainer = argb(0xFF93000A);
    s.onErrorContainer = argb(0xFFFFDAD6);
    s.surface = argb(0xFF141313);
    s.onSurface = argb(0xFFE5E2E1);
    s.surfaceContainerHighest = argb(0xFF201F1F);
    s.onSurfaceVariant = argb(0xFFC4C7C8);
    s.outline = argb(0xFF8E9193);
    s.outlineVariant = argb(0xFF444749);
    s.inverseSurface = argb(0xFFE5E2E1);
    s.onInverseSurface = argb(0xFF313030);

    t.text = buildTextDarkTheme(fontFamily);
    t.fontFamily = fontFamily;
    t.divider = withAlpha(argb(0xFFFFFFFF), 20);
    t.sheetBackground = argb(0xFF141313);
    t.sheetBarrier = argb(0x39424242);
    t.bottomAppBarSurfaceTint = argb(0xFF141313);
    t.bottomAppBarShadow = argb(0xFFC6C6C6);
    t.dialogBackground = argb(0xFF141313);
    // A valid colour here is what turns the hairline edge on for floating surfaces.
    t.floatingEdge = s.outlineVariant;
    t.raisedSurface = s.surfaceContainerHighest;
    t.fabForeground = argb(0xFFC6C6C6);
    t.fabBackground = argb(0xFF141313);
    t.icon = argb(0xFFC6C6C6);
    t.listText = argb(0xFFC6C6C6);
    t.expansionText = argb(0xFFC6C6C6);
    t.cursor = argb(0xFFE5E2E1);
    t.selection = withAlpha(t.cursor, 127);
    t.selectionHandle = withAlpha(t.cursor, 175);
    t.disabled = argb(0x62FFFFFF);
    // The label colour is left invalid and so stands for the scheme's primary, which in this theme
    // equals the icon colour given first.
    t.textButton = ButtonStyle{argb(0xFFC6C6C6), 16, 0, 14, QFont::Bold, 1.0, QColor()};
    t.outlinedButton = ButtonStyle{QColor(), 16, 0, 14, QFont::Bold, 0, QColor()};
    return t;
}

PageTransition pageTransitionsTheme()
{
    return PageTransition::FadeUpwards;
}

QStringList AppTheme::fontFamilies() const
{
    // No family and an empty one are treated alike: both fall through to the system's general
    // font. A chosen family is paired with the serif CJK face, the system font with the sans one.
    if (fontFamily && !fontFamily->isEmpty())
        return {*fontFamily, kCjkSerifFallback};
    return {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), kCjkSansFallback};
}

QFont AppTheme::font(qreal pixelSize, int weight) const
{
    QFont f;
    f.setFamilies(fontFamilies());
    // Pixel sizes are whole numbers in QFont, so 14.6 becomes 15. The size must round to at least
    // 1, because Qt ignores zero and negative sizes.
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont AppTheme::font(const TextStyle &style) const
{
    QFont f = font(style.size, style.weight);
    // Absolute spacing is in pixels and may be negative: displayLarge's -0.25 draws its letters
    // closer together.
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

QPalette AppTheme::palette() const
{
    const ColorScheme &s = scheme;
    QPalette p;
    p.setColor(QPalette::Window, s.surface);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerHighest);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::Button, s.surface);
    p.setColor(QPalette::ButtonText, s.primary);
    p.setColor(QPalette::BrightText, s.error);
    // The highlight is translucent, so selected text keeps the normal onSurface colour and stays
    // in contrast with what shows through.
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, s.onSurface);
    p.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    // labelLarge carries the blue accent in both themes, so links share it.
    p.setColor(QPalette::Link, text.labelLarge.color);
    p.setColor(QPalette::Light, s.surfaceContainerHighest);
    p.setColor(QPalette::Midlight, s.outlineVariant);
    p.setColor(QPalette::Mid, s.outlineVariant);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, bottomAppBarShadow);
    // setColor without a group writes the active, inactive and disabled groups together, so this
    // override must come after the calls above or they would undo it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QString AppTheme::styleSheet() const
{
    const ColorScheme &s = scheme;
    const QString handle = cssColor(withAlpha(s.onSurface, 76));
    // One arg call fills all five places in order. %3 is used twice, so selected text in edit
    // fields has the same colour as unselected text.
    return QStringLiteral(
               "QToolTip { color: %1; background-color: %2; border: none; padding: 4px 8px; }\n"
               "QLineEdit, QPlainTextEdit, QTextEdit { color: %3; background-color: transparent;"
               " selection-background-color: %4; selection-color: %3; }\n"
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }\n"
               "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }\n"
               "QScrollBar::handle { background: %5; border-radius: 4px; min-height: 24px; min-width: 24px; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
        .arg(cssColor(s.onInverseSurface), cssColor(s.inverseSurface), cssColor(s.onSurface), cssColor(selection), handle);
}

AppThemeHub::AppThemeHub() : m_theme(buildLightTheme(std::nullopt)) {}

AppThemeHub &AppThemeHub::instance()
{
    static AppThemeHub hub;
    return hub;
}

void AppThemeHub::apply(const AppTheme &theme)
{
    // Stored first, because repainting widgets and changed handlers read the theme back through
    // currentTheme.
    m_theme = theme;
    // Without a QApplication the cast gives null; the theme is still stored and announced, but
    // nothing is restyled.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Must run before setPalette, and only once: on a second apply, QGuiApplication::palette()
        // would already return the palette set here.
        if (!m_platformPalette)
            m_platformPalette = QGuiApplication::palette();
        app->setPalette(theme.palette());
        app->setStyleSheet(theme.styleSheet());
        app->setFont(theme.font(theme.text.bodyMedium.size));
        // Custom-painted widgets read the theme in paintEvent; make them all repaint.
        for (QWidget *w : QApplication::allWidgets())
            w->update();
    }
    // Sent on every call, even for an equal theme, and last, so handlers set their own colours on
    // top of the new application-wide ones.
    Q_EMIT changed();
}

bool AppThemeHub::platformIsDark() const
{
    // Until the first apply nothing has been captured, and the live palette is still the
    // platform's.
    return isDarkPalette(m_platformPalette.value_or(QGuiApplication::palette()));
}

// The old alpha is replaced, not scaled: a colour at alpha 128 given 20 ends at 20, not at 10.
QColor withAlpha(const QColor &color, int alpha)
{
    QColor c = color;
    c.setAlpha(alpha);
    return c;
}

// Changes the role in every colour group, so a widget set this way no longer takes the theme's
// disabled colour for WindowText.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Alpha is written as 0..255, the form Qt style sheets take, not as the 0..1 of web CSS: black at
// alpha 20 gives rgba(0, 0, 0, 20).
QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void followTheme(QObject *owner, std::function<void(const AppTheme &theme)> apply)
{
    // Runs before followTheme returns, so everything the callback touches must already exist. It
    // must also precede the next line, which moves the callback away.
    apply(currentTheme());
    // With owner as context object, Qt drops the connection when owner is destroyed. Each call
    // adds a connection, so calling twice for the same owner runs both callbacks on every switch.
    QObject::connect(&AppThemeHub::instance(), &AppThemeHub::changed, owner, [apply = std::move(apply)] { apply(currentTheme()); });
}
