/*
 * Defines three modal routes that differ in where the page rests, how it enters and whether it can
 * be dragged. Each constructor sets up the barrier, transition and page; restingPageGeometry then
 * computes the rectangle from the route's current size. The bottom sheet also turns mouse events
 * on its frame into a page offset, which finishDrag resolves into a close or a return.
 */
#include "ui/overlays/modal_routes.h"

#include "ui/theme/animation_settings.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/theme/layout_geometry.h"
#include "ui/theme/widget_metrics.h"

#include <QMouseEvent>

namespace {
constexpr int kDialogTransitionMs = 200;
constexpr int kSheetEnterMs = 250;
constexpr int kSheetExitMs = 200;
constexpr int kCornerRadius = 8;
} // namespace

CentredDialogRoute::CentredDialogRoute(BottomSheetDialog *frame, bool dismissible, qreal elevation) : m_frame(frame)
{
    setBarrierColor(sheetBarrierColor());
    setBarrierDismissible(dismissible);
    const int duration = animationDuration(kDialogTransitionMs);
    setTransition(RouteTransition::FadeUpwards, duration, duration);
    setPageCorners(kCornerRadius, kCornerRadius, elevation);
    setPage(frame);
}

QRect CentredDialogRoute::restingPageGeometry() const
{
    // The height is asked for at the final width, since wrapped text grows taller as it narrows. A
    // window 360 wide gives a 360 wide dialog, and a wider one stops at the maximum.
    const int width = qMin(LayoutGeometry::kDialogMaxWidth, this->width());
    return LayoutGeometry::centredDialogRect(size(), m_frame->preferredHeight(width));
}

ModalBottomSheetRoute::ModalBottomSheetRoute(BottomSheetDialog *frame, bool dismissible, bool enableDrag, qreal elevation)
    : m_frame(frame), m_enableDrag(enableDrag)
{
    setBarrierColor(sheetBarrierColor());
    setBarrierDismissible(dismissible);
    // Disabled animations give the sheet a zero-length controller: it appears and goes at once.
    setTransition(RouteTransition::FromBottom, animationDuration(kSheetEnterMs), animationDuration(kSheetExitMs));
    setPageCorners(kCornerRadius, 0, elevation);
    setPage(frame);
}

QRect ModalBottomSheetRoute::restingPageGeometry() const
{
    return LayoutGeometry::bottomSheetRect(size(), m_frame->preferredHeight(width()));
}

bool ModalBottomSheetRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_frame || !m_enableDrag)
        return Route::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragStartY = qRound(mouse->globalPosition().y());
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragStartY) {
            // Global coordinates are needed because the frame moves with the drag, so a local
            // position would shift under the pointer. A start at 500 and a move to 620 offset the
            // page by 120; a move to 450 is clamped to 0.
            const int dy = qRound(static_cast<QMouseEvent *>(event)->globalPosition().y()) - *m_dragStartY;
            setPageOffset(QPoint(0, qMax(0, dy)));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragStartY) {
            finishDrag();
            return true;
        }
        break;
    default:
        break;
    }
    return Route::eventFilter(watched, event);
}

void ModalBottomSheetRoute::finishDrag()
{
    m_dragStartY.reset();
    // Dragged more than half its height: the sheet goes; otherwise it settles back.
    const bool closes = pageOffset().y() > m_frame->height() / 2;
    // The comparison is strict: a frame 300 high stays at 150 and closes at 151. If maybePop
    // refuses, control falls through and the sheet returns to rest.
    if (closes && maybePop())
        return;
    setPageOffset(QPoint());
}

TopSheetRoute::TopSheetRoute(QWidget *content)
{
    setBarrierColor(sheetBarrierColor());
    setBarrierDismissible(true);
    setAccessibleName(tr("Dialog"));
    const int duration = animationDuration(300);
    setTransition(RouteTransition::FromTop, duration, duration);
    setPage(content);
}

QRect TopSheetRoute::restingPageGeometry() const
{
    return QRect(0, 0, width(), preferredHeightForWidth(page(), width()));
}
