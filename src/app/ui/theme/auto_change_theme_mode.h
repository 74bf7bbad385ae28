#pragma once

#include <QColor>
#include <QWidget>

// The style of the platform's status and navigation bars that goes with the theme.
struct SystemUiOverlayStyle
{
    bool lightStatusBarIcons = false; // light content on a dark mode
    QColor navigationBarColor;
    bool operator==(const SystemUiOverlayStyle &) const = default;
};

namespace SystemUiOverlayRewriter {
SystemUiOverlayStyle compute(bool darkMode, const QColor &surface);
}

// The wrapper below the root view that keeps the system-bar style in step with the theme
// mode. A desktop window draws no system bars, so here the style is only worked out and held
// for whoever hosts bars of that kind; nothing visible changes.
class AutoChangeThemeMode : public QWidget
{
    Q_OBJECT
public:
    explicit AutoChangeThemeMode(QWidget *child, QWidget *parent = nullptr);

    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    SystemUiOverlayStyle style() const { return m_style; }

Q_SIGNALS:
    void styleChanged();

private:
    void rewrite();

    QWidget *m_child = nullptr;
    SystemUiOverlayStyle m_style;
};
