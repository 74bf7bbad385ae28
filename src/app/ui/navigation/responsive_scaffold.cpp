/*
 * Stacks an optional app bar over a body. The bar spans the full width at the height it prefers
 * for that width, and the body gets the remaining height in a centred column; both are placed by
 * hand in each resize, without a layout.
 */
#include "ui/navigation/responsive_scaffold.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/layout_geometry.h"
#include "ui/theme/widget_metrics.h"

#include <QPainter>

ResponsiveScaffold::ResponsiveScaffold(QWidget *appBar, QWidget *body, QWidget *parent)
    : QWidget(parent), m_appBar(appBar), m_body(body)
{
    if (appBar)
        appBar->setParent(this);
    body->setParent(this);
}

QSize ResponsiveScaffold::sizeHint() const
{
    const int barHeight = preferredHeightForWidth(m_appBar, LayoutGeometry::kReadableBodyWidth);
    return QSize(LayoutGeometry::kReadableBodyWidth,
                 barHeight + preferredHeightForWidth(m_body, LayoutGeometry::kReadableBodyWidth));
}

void ResponsiveScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int top = 0;
    if (m_appBar) {
        top = preferredHeightForWidth(m_appBar, width());
        m_appBar->setGeometry(0, 0, width(), top);
    }
    const int bodyWidth = LayoutGeometry::responsiveScaffoldBodyWidth(width());
    // With the 500-wide column, a width of 800 puts the body at x = (800 - 500) / 2 = 150.
    m_body->setGeometry((width() - bodyWidth) / 2, top, bodyWidth, height() - top);
}

void ResponsiveScaffold::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().scheme.surface);
}
