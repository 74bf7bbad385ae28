#pragma once

#include "ui/controls/hover_aware.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

// The filled button of forms and pages: primary fill with on-primary text unless told
// otherwise; without a press action it is drawn faded and does nothing.
class PrimaryButton : public HoverButton
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void()> onPressed; // none: disabled
        char16_t icon = 0;               // 0: no leading icon
        bool fullWidth = false;
        QColor backgroundColor; // invalid: the scheme's primary
        QColor foregroundColor; // invalid: the scheme's on-primary
    };

    PrimaryButton(const QString &text, Options options, QWidget *parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The label as drawn at the current width: elided only when even the padding is gone.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    int contentWidth() const; // label and icon
    QRect contentRect() const;

    Options m_options;
};
