#include "ui/overlays/popup_menu.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"

#include <QVBoxLayout>

namespace {

constexpr int kCornerRadius = 14;
constexpr int kElevation = 8;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;
constexpr int kVerticalPadding = 8;
constexpr int kWindowMargin = 8;
constexpr int kTransitionMs = 200;

// The panel rests over the anchor's top-left corner, moved as little as needed to stay inside.
class PopupMenuRoute : public Route
{
public:
    PopupMenuRoute(QWidget *panel, QRect anchor) : m_anchor(anchor)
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
        const QSize wanted = page()->sizeHint();
        const int width = qBound(kMinWidth, wanted.width(), kMaxWidth);
        const int height = qMin(wanted.height(), this->height() - 2 * kWindowMargin);
        const int left = qBound(kWindowMargin, m_anchor.left(), qMax(kWindowMargin, this->width() - width - kWindowMargin));
        const int top = qBound(kWindowMargin, m_anchor.top(), qMax(kWindowMargin, this->height() - height - kWindowMargin));
        return QRect(left, top, width, height);
    }

private:
    QRect m_anchor;
};

} // namespace

QCoro::Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries)
{
    Navigator *root = Navigator::rootOf(anchor);
    if (!root)
        co_return QVariant();
    auto *panel = new MenuPanel([](const AppTheme &theme) { return theme.dialogBackground; });
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    column->setSpacing(0);
    addMenuRows(column, entries);
    const QRect anchorRect(anchor->mapTo(root, QPoint(0, 0)), anchor->size());
    co_return co_await root->push(new PopupMenuRoute(panel, anchorRect));
}
