#include "ui/controls/radio_list_tile.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace {
constexpr int kTarget = 40;
constexpr qreal kOuterRadius = 9;
constexpr qreal kInnerRadius = 4.5;
constexpr qreal kRingWidth = 2;
} // namespace

RadioMark::RadioMark(bool selected, QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize RadioMark::sizeHint() const
{
    return QSize(kTarget, kTarget);
}

void RadioMark::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const QColor color = isChecked() ? theme.scheme.primary : theme.scheme.onSurfaceVariant;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(color, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, kOuterRadius - kRingWidth / 2, kOuterRadius - kRingWidth / 2);
    if (!isChecked())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, kInnerRadius, kInnerRadius);
}

ListTile *radioListTile(ListTile::Options options, bool selected, std::function<void()> onSelected)
{
    auto *mark = new RadioMark(selected);
    mark->setFixedSize(kTarget, kTarget);
    options.leading = mark;
    options.onTap = onSelected;
    auto *tile = new ListTile(options);
    QObject::connect(mark, &QAbstractButton::clicked, tile, [mark, onSelected, selected] {
        mark->setChecked(selected);
        onSelected();
    });
    return tile;
}
