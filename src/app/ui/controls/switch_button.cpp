#include "ui/controls/switch_button.h"

#include "ui/controls/focus_mark.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

namespace {
constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kThumbOn = 24;
constexpr int kThumbOff = 16;
} // namespace

SwitchButton::SwitchButton(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchButton::sizeHint() const
{
    return QSize(kTrackWidth, kTrackHeight);
}

void SwitchButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    Q_EMIT userToggled(isChecked());
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = currentTheme().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0.5, (height() - kTrackHeight) / 2.0 + 0.5, kTrackWidth - 1, kTrackHeight - 1);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.primary);
    } else {
        painter.setPen(QPen(scheme.outline, 2));
        painter.setBrush(scheme.surfaceContainerHighest);
    }
    painter.drawRoundedRect(track, radius, radius);
    const int thumb = isChecked() ? kThumbOn : kThumbOff;
    const qreal cx = isChecked() ? track.right() - radius : track.left() + radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? scheme.onPrimary : scheme.outline);
    painter.drawEllipse(QPointF(cx, track.center().y()), thumb / 2.0, thumb / 2.0);
    if (showsKeyboardFocus(this))
        paintFocusMark(painter, track.adjusted(-3, -3, 3, 3), radius + 3);
}
