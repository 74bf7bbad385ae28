/*
 * Shows one numeric setting as a label, a slider and two step buttons, without keeping the number
 * itself. Presses and drags work out a new value and pass it to `onChanged`; they don't touch the
 * label or the buttons. Those follow only when `refresh` reads the value back, so the owner has to
 * store the change and then have the row refreshed. `m_refreshing` keeps that read-back from being
 * taken for a drag.
 */
#include "pages/reader_appearance/bottom_dialog_slider_menu.h"

#include "pages/reader_appearance/slider_step.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// The negative margin centres the handle on the groove: it is 18 px high on a 4 px groove, so it
// overhangs by (18 - 4) / 2 = 7 px on each side.
QString sliderStyle()
{
    const AppTheme &t = currentTheme();
    return QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
                          "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                          "QSlider::handle:horizontal { background: %2; width: 18px; height: 18px; margin: -7px 0; border-radius: 9px; }")
        .arg(cssColor(withAlpha(t.scheme.primary, 60)), cssColor(t.scheme.primary));
}
} // namespace

BottomDialogSliderMenu::BottomDialogSliderMenu(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 4);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *icon = new QLabel(QString(QChar(m_options.icon)));
    icon->setFont(IconFont::font(22));
    top->addWidget(icon);
    auto *title = new QLabel(m_options.title);
    title->setFont(theme.font(15, QFont::DemiBold));
    top->addWidget(title, 1);
    m_value = new QLabel;
    m_value->setFont(theme.font(15, QFont::DemiBold));
    top->addWidget(m_value);
    followTheme(this, [icon, title, value = m_value](const AppTheme &now) {
        setTextColor(icon, now.icon);
        setTextColor(title, now.scheme.onSurface);
        setTextColor(value, now.scheme.primary);
    });
    column->addLayout(top);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(4);
    m_minus = new IconButton(Icons::kRemove, QStringLiteral("减小"));
    m_plus = new IconButton(Icons::kAdd, QStringLiteral("增大"));
    m_slider = new QSlider(Qt::Horizontal);
    // The slider counts whole divisions, not units of the setting; `refresh` and `slide` convert
    // between the two, and both need `divisions` and `max - min` to be above zero.
    m_slider->setRange(0, m_options.divisions);
    followTheme(m_slider, [slider = m_slider](const AppTheme &) { slider->setStyleSheet(sliderStyle()); });
    m_slider->setAccessibleName(m_options.title);
    controls->addWidget(m_minus);
    controls->addWidget(m_slider, 1);
    controls->addWidget(m_plus);
    column->addLayout(controls);

    connect(m_minus, &QAbstractButton::clicked, this, &BottomDialogSliderMenu::minus);
    connect(m_plus, &QAbstractButton::clicked, this, &BottomDialogSliderMenu::plus);
    connect(m_slider, &QSlider::valueChanged, this, &BottomDialogSliderMenu::slide);
    // The end of a drag reports the position once more, even if it has not changed since the last
    // `valueChanged`.
    connect(m_slider, &QSlider::sliderReleased, this, [this] { slide(m_slider->value()); });
    refresh();
}

void BottomDialogSliderMenu::refresh()
{
    const double value = m_options.value();
    // `setValue` emits `valueChanged` synchronously. Without the flag, `slide` would send the
    // value rounded to a division back to the owner, overwriting a finer one.
    m_refreshing = true;
    const double span = m_options.max - m_options.min;
    // With min 10, max 30 and 20 divisions, a value of 17.4 gives 0.37 * 20 = 7.4 and so position
    // 7. Values outside the range rest at the nearer end, while the label still shows the real
    // value.
    m_slider->setValue(int(std::lround(std::clamp((value - m_options.min) / span, 0.0, 1.0) * m_options.divisions)));
    m_refreshing = false;
    m_value->setText(valueText());
    m_minus->setEnabled(isAboveMin(value, m_options.min, m_options.step));
    m_plus->setEnabled(isBelowMax(value, m_options.max, m_options.step));
}

QString BottomDialogSliderMenu::valueText() const
{
    const double value = m_options.value();
    return m_options.hasDecimal ? QString::number(value, 'f', 1) : QString::number(std::lround(value));
}

void BottomDialogSliderMenu::minus()
{
    press(-1);
}

void BottomDialogSliderMenu::plus()
{
    press(+1);
}

void BottomDialogSliderMenu::press(int direction)
{
    // Steps from the stored value rather than the slider position, so the step may be finer than a
    // division.
    m_options.onChanged(steppedValue(m_options.value(), m_options.step, m_options.min, m_options.max, direction));
}

void BottomDialogSliderMenu::slide(int position)
{
    if (m_refreshing)
        return;
    // The inverse of the mapping in `refresh`: with min 1, max 2 and 10 divisions, position 3
    // gives 1.3. Rounding to nine decimals then drops the noise of binary fractions.
    const double value = m_options.min + (m_options.max - m_options.min) * position / m_options.divisions;
    m_options.onChanged(std::round(value * 1e9) / 1e9);
}
