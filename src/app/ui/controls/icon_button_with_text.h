#pragma once

#include "ui/controls/hover_aware.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QTimer>

#include <functional>

// An icon with a small caption under it, both in one colour; the control of the reader toolbar,
// the bulk-mode bars and the wide form of the side-panel toggle.
class IconButtonWithText : public HoverButton
{
    Q_OBJECT
public:
    struct Options
    {
        QColor color; // invalid: the theme's primary colour
        int iconSize = 24;
        std::function<void()> onLongPress;
        std::function<void()> onPressed; // none: shown disabled
        QMargins padding{8, 8, 8, 8};
        QString semanticLabel;
    };

    IconButtonWithText(char16_t icon, const QString &caption, Options options, QWidget *parent = nullptr);

    void setIcon(char16_t icon);
    void setCaption(const QString &caption);
    void setColor(const QColor &color);
    void setOnPressed(std::function<void()> onPressed);
    QColor effectiveColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refreshState();
    QFont captionFont() const;

    char16_t m_icon;
    Options m_options;
    QTimer m_longPressTimer;
    bool m_longPressed = false;
};
