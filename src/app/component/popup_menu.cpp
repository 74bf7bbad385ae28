#include "component/popup_menu.h"

#include "component/animation_settings.h"
#include "component/app_theme.h"
#include "component/icon_font.h"
#include "component/navigator.h"
#include "component/route.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kLineHeight = 48;
constexpr int kCornerRadius = 14;
constexpr int kElevation = 8;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;
constexpr int kSidePadding = 16;
constexpr int kVerticalPadding = 8;
constexpr int kEdgeMargin = 8;
constexpr int kTransitionMs = 200;
constexpr int kCheckSize = 20;
constexpr int kCheckGap = 12;

class MenuLine : public QAbstractButton
{
public:
    MenuLine(const PopupMenuEntry &entry, QWidget *parent) : QAbstractButton(parent), m_selected(entry.selected)
    {
        setText(entry.label);
        setCheckable(true);
        setChecked(entry.selected);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(kLineHeight);
        setAccessibleName(entry.label);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(currentTheme().font(currentTheme().text.bodyLarge));
        return QSize(fm.horizontalAdvance(text()) + 2 * kSidePadding + kCheckGap + kCheckSize, kLineHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        if (m_selected)
            painter.fillRect(rect(), withAlpha(theme.scheme.primary, 20));
        if (underMouse())
            painter.fillRect(rect(), withAlpha(theme.listText, 12));
        const QRect inner = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
        painter.setPen(theme.listText);
        painter.setFont(theme.font(theme.text.bodyLarge.size, m_selected ? QFont::Bold : QFont::Normal));
        painter.drawText(inner.adjusted(0, 0, -(kCheckGap + kCheckSize), 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (m_selected) {
            painter.setFont(IconFont::font(kCheckSize));
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, IconFont::glyph(Icons::kCheck));
        }
    }

    // The line closes the menu; its checked state shows only what was current.
    void nextCheckState() override {}

private:
    bool m_selected;
};

class MenuPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().raisedSurface);
    }
};

// The part of the route the menu must stay in: the page the anchor sits on when that page is a
// card or panel narrower than the window, else the whole route.
QRect rectIn(const QWidget *widget, const QWidget *target)
{
    return QRect(target->mapFromGlobal(widget->mapToGlobal(QPoint())), widget->size());
}

QRect allowedArea(const QWidget *anchor, const QWidget *route)
{
    const Route *host = Route::of(anchor);
    const QWidget *page = host && host != route ? host->page() : nullptr;
    return page ? rectIn(page, route).intersected(route->rect()) : route->rect();
}

// The panel rests over the anchor's top-left corner, moved as little as needed to stay inside
// the allowed area.
class PopupMenuRoute : public Route
{
public:
    PopupMenuRoute(QWidget *panel, QWidget *anchor) : m_anchor(anchor)
    {
        setBarrierColor(Qt::transparent);
        setBarrierDismissible(true);
        const int duration = animationDuration(kTransitionMs);
        setTransition(RouteTransition::FadeUpwards, duration, duration);
        setPageCorners(kCornerRadius, kCornerRadius, kElevation);
        setPage(panel);
    }

protected:
    QRect restingPageGeometry() const override
    {
        // Until the route is pushed into the anchor's window there is nothing to measure against.
        const bool placed = m_anchor && m_anchor->window() == window();
        if (placed)
            m_anchorRect = rectIn(m_anchor, this);
        const QRect area = placed ? allowedArea(m_anchor, this) : rect();
        const QRect inside = area.adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
        const QSize wanted = page()->sizeHint();
        const int width = qMin(qBound(kMinWidth, wanted.width(), kMaxWidth), qMax(kMinWidth, inside.width()));
        const int height = qMin(wanted.height(), qMax(kLineHeight, inside.height()));
        const int left = qBound(inside.left(), m_anchorRect.left(), qMax(inside.left(), inside.right() + 1 - width));
        const int top = qBound(inside.top(), m_anchorRect.top(), qMax(inside.top(), inside.bottom() + 1 - height));
        return QRect(left, top, width, height);
    }

private:
    QPointer<QWidget> m_anchor;
    mutable QRect m_anchorRect; // where the anchor was last seen
};

} // namespace

QCoro::Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries)
{
    Navigator *root = Navigator::rootOf(anchor);
    if (!root)
        co_return QVariant();
    auto *panel = new MenuPanel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    column->setSpacing(0);
    for (const PopupMenuEntry &entry : entries) {
        auto *line = new MenuLine(entry, panel);
        const QVariant value = entry.value;
        QObject::connect(line, &QAbstractButton::clicked, line, [line, value] { popRoute(line, value); });
        column->addWidget(line);
    }
    co_return co_await root->push(new PopupMenuRoute(panel, anchor));
}
