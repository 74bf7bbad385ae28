/*
 * Makes a text button with a blue label; it gets no parent here, so the caller must place it.
 */
#include "ui/controls/accent_text_button.h"

#include "ui/controls/text_button.h"

#include <QColor>

namespace {
const QColor kAccentBlue = QColor::fromRgba(0xFF448AFF);
}

TextButton *accentTextButton(const QString &label, int weight)
{
    auto *button = new TextButton(label);
    button->setLabelColor(kAccentBlue);
    button->setLabelWeight(weight);
    return button;
}
