/*
 * Shows a pop-up list of choices over an anchor widget and completes with the value chosen.
 * showPopupMenu() builds a panel of painted lines, measures the anchor in the coordinates of the
 * root navigator and pushes a route there. The route places the panel inside the window, and a
 * clicked line pops it with its value. A click beside the panel closes it through the barrier,
 * which is transparent but dismissible.
 */
#include "component/popup_menu.h"

#include "component/animation_settings.h"
#include "component/app_theme.h"
#include "component/navigator.h"
#include "component/route.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kLineHeight = 48;
constexpr int kCornerRadius = 14;
constexpr int kElevation = 8;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;
constexpr int kSidePadding = 16;
constexpr int kVerticalPadding = 8;
constexpr int kWindowMargin = 8;
constexpr int kTransitionMs = 200;

class MenuLine : public QAbstractButton
{
public:
    MenuLine(const QString &label, QWidget *parent) : QAbstractButton(parent)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(kLineHeight);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(currentTheme().font(currentTheme().text.bodyLarge));
        // The width follows the label, so the longest line decides the panel's wish, which the
        // route then holds between kMinWidth and kMaxWidth.
        return QSize(fm.horizontalAdvance(text()) + 2 * kSidePadding, kLineHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        // underMouse() is current here because WA_Hover repaints the line on entering and leaving.
        if (underMouse())
            painter.fillRect(rect(), withAlpha(theme.listText, 12));
        painter.setPen(theme.listText);
        painter.setFont(theme.font(theme.text.bodyLarge));
        painter.drawText(rect().adjusted(kSidePadding, 0, -kSidePadding, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// A QWidget subclass paints no background of its own accord, so the panel fills itself with the
// dialog colour.
class MenuPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().dialogBackground);
    }
};

// The panel rests over the anchor's top-left corner, moved as little as needed to stay inside.
class PopupMenuRoute : public Route
{
public:
    PopupMenuRoute(QWidget *panel, QRect anchor) : m_anchor(anchor)
    {
        setBarrierColor(Qt::transparent);
        setBarrierDismissible(true);
        // Passed through the settings, so the preference for animations also governs this menu.
        const int duration = animationDuration(kTransitionMs);
        setTransition(RouteTransition::FadeUpwards, duration, duration);
        setPageCorners(kCornerRadius, kCornerRadius, kElevation);
        setPage(panel);
    }

protected:
    QRect restingPageGeometry() const override
    {
        const QSize wanted = page()->sizeHint();
        const int width = qBound(kMinWidth, wanted.width(), kMaxWidth);
        // A long list is cut to the window height less both margins: in a window of 600 it gets at
        // most 584.
        const int height = qMin(wanted.height(), this->height() - 2 * kWindowMargin);
        // In a window 800 wide a panel of 200 at an anchor of 750 moves to 592, as 800 - 200 - 8
        // is the limit. The qMax() keeps the upper bound from falling below the lower one in a
        // tiny window, which qBound() does not allow.
        const int left = qBound(kWindowMargin, m_anchor.left(), qMax(kWindowMargin, this->width() - width - kWindowMargin));
        const int top = qBound(kWindowMargin, m_anchor.top(), qMax(kWindowMargin, this->height() - height - kWindowMargin));
        return QRect(left, top, width, height);
    }

private:
    QRect m_anchor;
};

} // namespace

Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries)
{
    Navigator *root = Navigator::rootOf(anchor);
    // Without a navigator the result is the same invalid value as for a menu closed without a
    // choice.
    if (!root)
        co_return QVariant();
    auto *panel = new MenuPanel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    column->setSpacing(0);
    for (const PopupMenuEntry &entry : entries) {
        auto *line = new MenuLine(entry.label, panel);
        const QVariant value = entry.value;
        QObject::connect(line, &QAbstractButton::clicked, line, [line, value] { popRoute(line, value); });
        column->addWidget(line);
    }
    // Taken once, before the push: the menu does not follow an anchor that moves later. mapTo()
    // needs root to be an ancestor of the anchor.
    const QRect anchorRect(anchor->mapTo(root, QPoint(0, 0)), anchor->size());
    co_return co_await root->push(new PopupMenuRoute(panel, anchorRect));
}
