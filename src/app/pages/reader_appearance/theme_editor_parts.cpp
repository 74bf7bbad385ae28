/*
 * Paints the theme editor's three custom controls and turns mouse input on two of them into a
 * signal or a value. Setters store what they get and request a repaint; the paint methods derive
 * positions from the current size and read the current theme each time, so nothing is cached. The
 * slider's painting and its mapping from mouse position to value both go through trackRect(),
 * which keeps the thumb under the pointer. Value and range stay in the QSlider base, with a held
 * flag added for dragging and for the shadow.
 */
#include "pages/reader_appearance/theme_editor_parts.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr qreal kCircle = 30;
constexpr qreal kThumbRadius = 10;
constexpr qreal kTrackHeight = 4;
// Height kept free above the thumb for the paddle label: its point ends at y = 34 and its head
// reaches up to y = 6.6, so a bigger head needs more room here.
constexpr int kLabelRoom = 34;
} // namespace

ThemeGridCell::ThemeGridCell(const QString &label, QWidget *parent) : HoverButton(parent), m_label(label)
{
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ThemeGridCell::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ThemeGridCell::setIcon(char16_t icon, int rotationDegrees)
{
    m_icon = icon;
    m_rotation = rotationDegrees;
    update();
}

void ThemeGridCell::setValue(const QString &value)
{
    m_value = value;
    update();
}

int ThemeGridCell::heightForWidth(int width) const
{
    return qRound(width / 2.5);
}

QSize ThemeGridCell::sizeHint() const
{
    return QSize(180, heightForWidth(180));
}

void ThemeGridCell::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered())
        painter.fillRect(rect(), withAlpha(theme.scheme.onSurface, 12));
    const QRectF circle(12, (height() - kCircle) / 2, kCircle, kCircle);
    // A non-zero icon takes precedence: a cell that was given both a colour and an icon shows the
    // icon.
    painter.setPen(m_icon ? Qt::NoPen : QPen(theme.divider, 1));
    painter.setBrush(m_icon ? withAlpha(theme.scheme.primary, 50) : m_color);
    painter.drawEllipse(circle);
    if (m_icon) {
        // The origin moves to the circle's centre so that the glyph turns about its own middle.
        // Without the restore, the label and value below would be shifted and rotated too.
        painter.save();
        painter.translate(circle.center());
        painter.rotate(m_rotation);
        painter.setFont(IconFont::font(20));
        painter.setPen(theme.scheme.primary);
        painter.drawText(QRectF(-kCircle / 2, -kCircle / 2, kCircle, kCircle), Qt::AlignCenter, IconFont::glyph(m_icon));
        painter.restore();
    }
    const qreal textLeft = circle.right() + 12;
    const QRectF textRect(textLeft, 0, width() - textLeft - 4, height());
    painter.setPen(theme.scheme.onSurface);
    painter.setFont(theme.font(16));
    // The label ends on the centre line and the value starts 2 px under it. In a 180 by 72 cell
    // the label spans y 14 to 36 and the value y 38 to 58.
    const QRectF labelRect(textRect.left(), height() / 2.0 - 22, textRect.width(), 22);
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignBottom, m_label);
    painter.setPen(theme.scheme.onSurfaceVariant);
    painter.setFont(theme.font(13));
    painter.drawText(QRectF(textRect.left(), height() / 2.0 + 2, textRect.width(), 20), Qt::AlignLeft | Qt::AlignTop, m_value);
}

BackgroundImageView::BackgroundImageView(QImage image, QWidget *parent) : QWidget(parent), m_image(std::move(image))
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("阅读背景图片"));
}

QSize BackgroundImageView::sizeHint() const
{
    return QSize(300, kHeight);
}

void BackgroundImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull()) {
        painter.fillRect(rect(), withAlpha(currentTheme().scheme.onSurface, 20));
        return;
    }
    // Fitted to the width; what is taller than the block is cut off evenly above and below.
    const qreal scale = qreal(width()) / m_image.width();
    // A 1000 x 500 picture in a 300 px wide block becomes 150 px high and is drawn from y = -25,
    // losing 25 px above and below. A 1000 x 200 one becomes 60 px high and leaves 20 px bare on
    // either side.
    const qreal shownHeight = m_image.height() * scale;
    painter.setClipRect(rect());
    painter.drawImage(QRectF(0, (height() - shownHeight) / 2, width(), shownHeight), m_image);
}

void BackgroundImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

ValueLabelSlider::ValueLabelSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setMinimumHeight(kLabelRoom + 2 * int(kThumbRadius) + 4);
    setCursor(Qt::PointingHandCursor);
}

QSize ValueLabelSlider::sizeHint() const
{
    return QSize(300, minimumHeight());
}

QRectF ValueLabelSlider::trackRect() const
{
    const qreal y = kLabelRoom + kThumbRadius + 2;
    return QRectF(kThumbRadius + 4, y - kTrackHeight / 2, width() - 2 * (kThumbRadius + 4), kTrackHeight);
}

int ValueLabelSlider::valueAt(qreal x) const
{
    const QRectF track = trackRect();
    // Positions beyond the ends clamp to the minimum or maximum. At a width of 300 the track runs
    // from 14 to 286, so x = 150 is halfway and gives 25 in a range of 0 to 50.
    const qreal unit = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return minimum() + qRound(unit * (maximum() - minimum()));
}

void ValueLabelSlider::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    // An empty range puts the thumb at the left end instead of dividing by zero.
    const qreal span = maximum() > minimum() ? qreal(value() - minimum()) / (maximum() - minimum()) : 0;
    const QPointF thumb(track.left() + span * track.width(), track.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(theme.scheme.primary, 60));
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    painter.setBrush(theme.scheme.primary);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), thumb.x() - track.left(), track.height()), kTrackHeight / 2, kTrackHeight / 2);

    // The thumb's shadow grows while it is held.
    const qreal elevation = m_pressed ? 6 : 1;
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(thumb + QPointF(0, elevation / 2), kThumbRadius + elevation / 3, kThumbRadius + elevation / 3);
    painter.setBrush(theme.scheme.primary);
    painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);

    // The paddle: a round head on a point that rests on the thumb, at 0.9 of its full size.
    const qreal head = 13 * 0.9;
    const QPointF headCentre(thumb.x(), thumb.y() - kThumbRadius - 6 - head);
    QPainterPath paddle;
    paddle.addEllipse(headCentre, head, head);
    QPainterPath stem;
    // The offsets 0.6 and 0.8 of the radius meet the circle's edge (0.36 + 0.64 = 1), so the stem
    // starts flush with the head.
    stem.moveTo(headCentre.x() - head * 0.6, headCentre.y() + head * 0.8);
    stem.lineTo(thumb.x(), thumb.y() - kThumbRadius - 2);
    stem.lineTo(headCentre.x() + head * 0.6, headCentre.y() + head * 0.8);
    stem.closeSubpath();
    // United because a single path with both shapes would, under the default odd-even fill, leave
    // their overlap unpainted.
    painter.drawPath(paddle.united(stem));
    painter.setPen(theme.scheme.onPrimary);
    painter.setFont(theme.font(12 * 0.9 + 1));
    painter.drawText(QRectF(headCentre.x() - head, headCentre.y() - head, 2 * head, 2 * head), Qt::AlignCenter, QString::number(value()));
}

// Replaces QSlider's own mouse handling, so a click jumps straight to its position. The base is
// not told that the slider is held: listeners get valueChanged from a drag, not sliderPressed,
// sliderMoved or sliderReleased.
void ValueLabelSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setValue(valueAt(event->position().x()));
    // Needed when the click hits the current value: setValue() then changes nothing, yet the
    // shadow has to grow.
    update();
}

void ValueLabelSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        setValue(valueAt(event->position().x()));
}

void ValueLabelSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    update();
}
