/*
 * Provides a spinner and an overlay that blocks its parent while showing one. An endlessly looping
 * animation moves a phase from 0 to 1, and each step schedules a repaint that derives the arc's
 * start and length from it. The overlay sizes itself to its parent by watching the parent's resize
 * events, and accepts mouse input so it does not travel on to the parent.
 */
#include "ui/controls/loading_indicator.h"

#include "ui/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kCycleMs = 1333;
constexpr qreal kMinSweep = 20;
constexpr qreal kMaxSweep = 270;
} // namespace

LoadingIndicator::LoadingIndicator(Options options, QWidget *parent)
    : QWidget(parent), m_options(options), m_spin(new QVariantAnimation(this))
{
    // Lets clicks on the spinner fall through to the widget that holds it, such as the overlay
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(kCycleMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        update();
    });
    m_spin->start();
}

QSize LoadingIndicator::sizeHint() const
{
    return QSize(m_options.width, m_options.height);
}

// The disabled option wins even over a colour given to setColor.
QColor LoadingIndicator::color() const
{
    const AppTheme &theme = currentTheme();
    if (m_options.disabled)
        return theme.disabled;
    return m_color.isValid() ? m_color : theme.scheme.primary;
}

void LoadingIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void LoadingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_options.strokeWidth;
    QRectF box(0, 0, m_options.width, m_options.height);
    box.moveCenter(QRectF(rect()).center());
    // Half the stroke lies outside the path; with 48 pixels and a stroke of 4 the path is 44 wide
    // and the ring's outer edge fits 48.
    box.adjust(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(color(), stroke);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // The arc breathes between a short and a long sweep while the whole turns.
    const qreal sweep = kMinSweep + (kMaxSweep - kMinSweep) * (0.5 + 0.5 * std::sin(m_phase * 2 * M_PI));
    const qreal start = 90 - m_phase * 360 * 1.5;
    // drawArc takes sixteenths of a degree and counts anticlockwise, so the negative span runs
    // clockwise. At phase 0.25 the sweep peaks at 270 and the start is 90 - 135 = -45, giving -720
    // and -4320.
    painter.drawArc(box, qRound(start * 16), qRound(-sweep * 16));
}

LoadingIndicator *loadingIndicator(LoadingIndicatorOptions options, QWidget *parent)
{
    return new LoadingIndicator(options, parent);
}

// The parent must not be null, as its size is read here. No layout places the overlay, and a child
// added to a visible parent starts hidden, hence the explicit geometry, raise and show.
PositionedLoadingIndicator::PositionedLoadingIndicator(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new LoadingIndicator(this), 0, Qt::AlignCenter);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
    show();
}

bool PositionedLoadingIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PositionedLoadingIndicator::mousePressEvent(QMouseEvent *event)
{
    // Back is not a touch of the page; whether it may leave is the page's decision.
    event->setAccepted(event->button() != Qt::BackButton);
}

void PositionedLoadingIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void PositionedLoadingIndicator::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

// An ignored wheel event would climb to the parent and could scroll the page under the overlay.
void PositionedLoadingIndicator::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

PositionedLoadingIndicator *positionedLoadingIndicator(QWidget *parent)
{
    return new PositionedLoadingIndicator(parent);
}
