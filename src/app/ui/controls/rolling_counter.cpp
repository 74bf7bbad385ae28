#include "ui/controls/rolling_counter.h"

#include "ui/theme/animation_settings.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

qreal digitWheelPosition(qreal value, int place)
{
    const qreal unit = std::pow(10.0, place);
    const qreal whole = std::floor(value / unit);
    const qreal remainder = value - whole * unit;
    // The wheel moves only through the last step of the places below it.
    const qreal turning = qMax<qreal>(0, remainder - (unit - 1));
    return whole + turning;
}

RollingCounter::RollingCounter(qint64 value, QWidget *parent)
    : QWidget(parent), m_target(qMax<qint64>(0, value)), m_shown(qreal(m_target)), m_roll(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_roll->setDuration(kRollMs);
    m_roll->setEasingCurve(QEasingCurve::Linear);
    connect(m_roll, &QVariantAnimation::valueChanged, this, [this](const QVariant &shown) {
        m_shown = shown.toReal();
        update();
    });
}

void RollingCounter::setValue(qint64 value)
{
    value = qMax<qint64>(0, value);
    if (value == m_target)
        return;
    m_target = value;
    m_roll->stop();
    if (animationsDisabled()) {
        m_shown = qreal(value);
        update();
        return;
    }
    m_roll->setStartValue(m_shown);
    m_roll->setEndValue(qreal(value));
    m_roll->start();
}

void RollingCounter::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void RollingCounter::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

int RollingCounter::placesShown() const
{
    const qint64 highest = qMax<qint64>(1, qint64(std::ceil(m_shown - 1e-9)));
    return int(QString::number(highest).size());
}

QSize RollingCounter::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return QSize(fm.horizontalAdvance(QString(placesShown(), QLatin1Char('0'))), fm.height());
}

void RollingCounter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(rect());
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetrics fm(m_font);
    const int digitWidth = fm.horizontalAdvance(QLatin1Char('0'));
    const int rowHeight = height();
    const int places = placesShown();
    for (int place = 0; place < places; ++place) {
        const qreal position = digitWheelPosition(m_shown, place);
        const qreal lower = std::floor(position);
        const qreal offset = (position - lower) * rowHeight;
        const int x = width() - (place + 1) * digitWidth;
        const bool leading = place == places - 1 && place > 0;
        for (int step = 0; step < 2; ++step) {
            const int digit = int(std::fmod(lower + step, 10.0));
            if (leading && lower + step == 0)
                continue; // no leading zero rolls in or out
            const QRectF box(x, step * rowHeight - offset, digitWidth, rowHeight);
            painter.drawText(box, Qt::AlignCenter, QString::number(digit));
        }
    }
}
