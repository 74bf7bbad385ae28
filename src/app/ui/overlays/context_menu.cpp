/*
 * Builds a panel around the given menu content, then measures and places it within the page on the
 * first resize. Placement waits for that event because the geometry needs the page's own size,
 * which the constructor does not have. A later resize to a different size pops the route once
 * instead of placing the panel again.
 */
#include "ui/overlays/context_menu.h"

#include "ui/theme/app_theme.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/menu_row.h"
#include "ui/navigation/route.h"
#include "ui/theme/surface_effect.h"
#include "ui/theme/widget_metrics.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kCornerRadius = 8;
} // namespace

ContextMenu::ContextMenu(QWidget *content, QPoint position, QWidget *parent)
    : QWidget(parent), m_content(content), m_panel(new MenuPanel([](const AppTheme &theme) { return theme.scheme.surface; }, this)), m_position(position)
{
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    content->setParent(m_panel);
    column->addWidget(content);
    auto *effect = new SurfaceEffect(m_panel);
    effect->setCornerRadius(kCornerRadius, kCornerRadius);
    effect->setFloating(true);
    m_panel->setGraphicsEffect(effect);
}

void ContextMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_placed) {
        m_sizeAtOpening = size();
        placeOnce();
        return;
    }
    if (size() != m_sizeAtOpening && !m_closedItself) {
        m_closedItself = true;
        // The pop waits for the event loop, so the route is not closed from inside its own resize
        // handling, and the context object cancels it if the menu is destroyed first.
        QTimer::singleShot(0, this, [this] { popRoute(this); });
    }
}

void ContextMenu::placeOnce()
{
    m_placed = true;
    const int height = preferredHeightForWidth(m_content, LayoutGeometry::kContextMenuWidth);
    m_placement = LayoutGeometry::placeContextMenu(m_position, height, size());
    if (m_placement.fillsWindowHeight) {
        auto *column = static_cast<QVBoxLayout *>(m_panel->layout());
        // The content leaves the column first because setWidget makes the scroll area its new
        // parent and owner.
        column->removeWidget(m_content);
        m_scroll = new QScrollArea(m_panel);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(m_content);
        column->addWidget(m_scroll);
    }
    m_panel->setGeometry(m_placement.rect);
    // Only the panel is the page; a click anywhere else reaches the barrier below.
    setMask(QRegion(m_placement.rect));
}
