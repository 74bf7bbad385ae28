/*
 * Shows the number of silently extracted links inside a turning arc, and gives way to the
 * placeholder when that number is zero. Each change notice from the link list runs refresh, which
 * stores the count, toggles the placeholder, starts or stops the timer and asks for a new size and
 * paint.
 */
#include "ui/controls/extracting_indicator.h"

#include "store/link_road/article_link_road.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kSide = 24;
} // namespace

ExtractingIndicator::ExtractingIndicator(QWidget *placeholder, QMargins padding, QWidget *parent)
    : QWidget(parent), m_placeholder(placeholder), m_padding(padding)
{
    if (m_placeholder) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_placeholder);
    }
    m_spin.setInterval(50);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // A step of 30 degrees every 50 ms makes a full turn in 12 steps, or 600 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    connect(&ArticleLinkRoad::silentExtractingLinks(), &ChangeNotifier::changed, this, &ExtractingIndicator::refresh);
    refresh();
}

void ExtractingIndicator::refresh()
{
    m_count = int(ArticleLinkRoad::silentExtractingLinks().length());
    if (m_placeholder)
        m_placeholder->setVisible(m_count == 0);
    if (m_count > 0)
        m_spin.start();
    else
        m_spin.stop();
    // sizeHint depends on m_count, so the parent layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ExtractingIndicator::sizeHint() const
{
    if (m_count == 0)
        return m_placeholder ? m_placeholder->sizeHint() : QSize(0, 0);
    return QSize(kSide + m_padding.left() + m_padding.right(), kSide + m_padding.top() + m_padding.bottom());
}

void ExtractingIndicator::paintEvent(QPaintEvent *)
{
    if (m_count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect square(m_padding.left(), m_padding.top(), kSide, kSide);
    const QColor primary = palette().color(QPalette::Highlight);
    painter.setPen(QPen(primary, 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the arc clockwise. The 270-degree span leaves a quarter open, and the one-pixel inset
    // keeps the two-pixel pen inside the square.
    painter.drawArc(square.adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(square, Qt::AlignCenter, QString::number(m_count));
}
