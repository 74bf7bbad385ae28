/*
 * Frames caller-built content as a modal panel and picks the form that suits the window. On a wide
 * window show() uses the root navigator and a centred dialog, or a floating context menu if a
 * position is given; otherwise it uses the nearest navigator and a bottom sheet. The frame stacks
 * drag bar, title bar and content in a column and paints its own rounded background, the chosen
 * route carries it, and the value the route closes with travels back through push() to the caller.
 */
#include "ui/overlays/bottom_sheet_dialog.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/overlays/context_menu.h"
#include "ui/theme/layout_geometry.h"
#include "ui/overlays/modal_routes.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/surface_effect.h"
#include "ui/theme/widget_metrics.h"
#include "util/logger.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kCornerRadius = 8;
constexpr int kDragBarWidth = 64;
constexpr int kDragBarHeight = 6;
constexpr int kDragBarTop = 5;
constexpr int kDragBarAlpha = 30;
constexpr int kTitleVerticalPadding = 12;
constexpr int kDialogBottomInset = 6; // the desktop has no bottom view padding
constexpr int kDialogTransitionMs = 200;
} // namespace

QColor sheetBarrierColor()
{
    const QColor color = currentTheme().sheetBarrier;
    // A theme without a barrier colour of its own gets black at about half opacity.
    return color.isValid() ? color : QColor::fromRgba(0x80000000);
}

DragBar::DragBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DragBar::sizeHint() const
{
    return QSize(kDragBarWidth, kDragBarTop + kDragBarHeight);
}

void DragBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(currentTheme().scheme.primary, kDragBarAlpha));
    // Centred in whatever width the layout gives: at 400 wide the bar starts at x = (400 - 64) / 2
    // = 168.
    const QRectF bar((width() - kDragBarWidth) / 2.0, kDragBarTop, kDragBarWidth, kDragBarHeight);
    painter.drawRoundedRect(bar, kDragBarHeight / 2.0, kDragBarHeight / 2.0);
}

BottomSheetDialog::BottomSheetDialog(const SheetContentBuilder &builder, Form form, const BottomSheetOptions &options,
                                     int bottomInset, QWidget *parent)
    : QWidget(parent), m_form(form), m_bottomInset(bottomInset)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, bottomInset);
    column->setSpacing(0);
    if (form == Form::Sheet && options.enableDrag) {
        m_dragBar = new DragBar(this);
        column->addWidget(m_dragBar);
    }
    if (!options.title.isEmpty())
        m_titleBar = new BottomSheetTitleBar(options.title, kTitleVerticalPadding, {}, this);
    else if (options.titleBar)
        m_titleBar = options.titleBar;
    if (m_titleBar) {
        m_titleBar->setParent(this);
        column->addWidget(m_titleBar);
    }
    // The builder runs inside the constructor, and show() creates the frame before its route.
    // Content therefore cannot find its route while it is being built, only later, for instance
    // when a row is clicked.
    m_content = builder(this);
    if (options.scrollView) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the width of the viewport, so it has to fit that width: with the
        // horizontal bar off, there is no bar to reach anything wider.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Neither the viewport nor the scroll area fills itself, so the background painted by the
        // frame shows through.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setAutoFillBackground(false);
        m_scroll->setWidget(m_content);
        // Must come after setWidget(), which turns the content's background filling on.
        m_content->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
    } else {
        m_content->setParent(this);
        column->addWidget(m_content, 1);
    }
}

// Measures the content itself and not its scroll area, so the result is the height at which
// nothing has to scroll. The room actually given may be smaller.
int BottomSheetDialog::preferredHeight(int width) const
{
    int height = m_bottomInset;
    height += preferredHeightForWidth(m_dragBar, width);
    height += preferredHeightForWidth(m_titleBar, width);
    height += preferredHeightForWidth(m_content, width);
    return height;
}

void BottomSheetDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentTheme().sheetBackground);
    const qreal bottom = m_form == Form::Dialog ? kCornerRadius : 0;
    painter.drawPath(roundedRectPath(QRectF(rect()), kCornerRadius, bottom));
}

// The context must not be null, as the width of its window decides the form. That choice is made
// once per call; resizing the window later does not turn a sheet into a dialog.
Task<QVariant> BottomSheetDialog::show(QWidget *context, SheetContentBuilder builder, BottomSheetOptions options)
{
    // options.feedback asks for a haptic impact; a desktop has no such device.
    const bool wide = LayoutGeometry::isWideScreen(context->window()->width());
    Navigator *nav = wide ? Navigator::rootOf(context) : Navigator::of(context);
    if (!nav) {
        Logger::d(QStringLiteral("BottomSheetDialog: no page stack to show in"));
        // The caller gets the same invalid value as for a dismissed sheet, and the builder has not
        // been called.
        co_return QVariant();
    }
    Route *route = nullptr;
    if (wide && options.floatMenuPostion) {
        route = new Route;
        route->setBarrierColor(sheetBarrierColor());
        route->setBarrierDismissible(options.isDismissible);
        const int duration = animationDuration(kDialogTransitionMs);
        route->setTransition(RouteTransition::FadeUpwards, duration, duration);
        // This form has no frame, so title, title bar, scrolling, dragging and elevation from the
        // options play no part. The builder gets the route itself as its context, which
        // Route::of() finds at once.
        route->setPage(new ContextMenu(builder(route), *options.floatMenuPostion));
    } else if (wide) {
        auto *frame = new BottomSheetDialog(builder, Form::Dialog, options, kDialogBottomInset);
        route = new CentredDialogRoute(frame, options.isDismissible, options.elevation);
    } else {
        auto *frame = new BottomSheetDialog(builder, Form::Sheet, options, 0);
        route = new ModalBottomSheetRoute(frame, options.isDismissible, options.enableDrag, options.elevation);
    }
    co_return co_await nav->push(route);
}
