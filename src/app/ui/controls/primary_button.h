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
    virtual QColor fillColor() const;
    virtual QColor labelColor() const;
    // Invalid: no outline.
    virtual QColor borderColor() const { return {}; }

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

// The outlined button of forms: the surface as fill, the primary colour for label and outline;
// without a press action it is drawn faded and does nothing.
class PrimaryOutlineButton : public PrimaryButton
{
    Q_OBJECT
public:
    PrimaryOutlineButton(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);

    QColor fillColor() const override;
    QColor labelColor() const override;
    QColor borderColor() const override;
};
