/*
 * Stacks three columns and moves them to the rectangles that columnRects works out from the
 * layout's size and the controller's flags. A change in the controller animates the move, while a
 * resize or show places the columns at once. The layout becomes the controller's context only
 * after its first frame; from then on a resize reports the new size there before placing, so the
 * flags are read after the controller knows it.
 */
#include "main/main_layout.h"

#include "main/article_list_column.h"
#include "main/category_list_column.h"
#include "main/category_list_tool_bar.h"
#include "main/pelto_app_drawer.h"
#include "main/search_page.h"
#include "store/layout/main_layout_controller.h"
#include "ui/controls/first_frame.h"
#include "ui/overlays/ui_handover.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// Ease-in, the cubic Bézier (0.42, 0, 1, 1).
QEasingCurve columnEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment starts at (0, 0) and takes two control points and the end; the second control
    // point coincides with the end at (1, 1).
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}


} // namespace

// The animations take the three columns as targets, so those members must stay declared before
// them. readerColumn must not be null, as it is used at once.
MainLayout::MainLayout(bool requireLogin, QWidget *readerColumn, QWidget *parent)
    : QWidget(parent), m_requireLogin(requireLogin), m_menuBar(new CategoryList::ToolBar()), m_menu(new CategoryListColumn(this)),
      m_list(new ArticleListColumn(this)), m_reader(readerColumn),
      m_menuMove(new QPropertyAnimation(m_menu, "geometry", this)), m_listMove(new QPropertyAnimation(m_list, "geometry", this)),
      m_readerMove(new QPropertyAnimation(m_reader, "geometry", this))
{
    m_reader->setParent(this);
    setObjectName(QStringLiteral("mainScreen"));
    m_menu->setHeaderBar(m_menuBar);
    // Later columns lie over earlier ones.
    m_list->raise();
    m_reader->raise();
    for (QPropertyAnimation *move : {m_menuMove, m_listMove, m_readerMove})
        move->setEasingCurve(columnEasing());
    connect(MainLayoutController::instance(), &ChangeNotifier::changed, this, [this] { place(true); });
    runAfterFirstFrame([this] {
        handOverMainLayoutContext(this);
        MainLayoutController::setContext(this, size());
    });
}

// The leading :: reaches the free function, which the member of the same name hides inside the
// class.
void MainLayout::runAfterFirstFrame(std::function<void()> fn)
{
    ::runAfterFirstFrame(m_menu, std::move(fn));
}

// The search starts with the widget itself, so a layout passed in is returned, and null gives
// null.
MainLayout *MainLayout::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *layout = qobject_cast<MainLayout *>(w))
            return layout;
    }
    return nullptr;
}

void MainLayout::setLinkRoad(ArticleLinkRoad *road)
{
    m_road = road;
    m_list->setLinkRoad(road);
}

void MainLayout::openDrawer()
{
    // A drawer on its way out does not count as open, so a new one can follow during its exit.
    if (m_drawer && !m_drawer->isPopping())
        return;
    m_drawer = PeltoAppDrawer::open(this);
}

void MainLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Should this make the controller signal a change, the animated move it starts is cut short by
    // place(false) below.
    if (MainLayoutController::context() == this)
        MainLayoutController::setContext(this, size());
    place(false);
}

void MainLayout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place(false);
}

void MainLayout::place(bool animated)
{
    const ColumnRects rects = columnRects(width(), height(), MainLayoutController::instance()->flags());
    moveColumn(m_menu, m_menuMove, rects.categoryMenu, animated);
    // The search page goes straight to the target rectangle, even while the column beneath is
    // still sliding there.
    placeSearchPage(rects.categoryMenu);
    moveColumn(m_list, m_listMove, rects.articleList, animated);
    moveColumn(m_reader, m_readerMove, rects.reader, animated);
}

// The search page lies over the category column while the flag is set; closing it drops it, so
// the next one starts afresh.
void MainLayout::placeSearchPage(const QRect &menu)
{
    const bool shown = MainLayoutController::instance()->showSearchPanel();
    if (!shown) {
        // Deferred deletion lets the page finish a handler of its own that may have cleared the
        // flag. The pointer is cleared at once, so reopening before the deletion builds a new
        // page.
        if (m_searchPage)
            m_searchPage->deleteLater();
        m_searchPage = nullptr;
        return;
    }
    if (!m_searchPage) {
        m_searchPage = new SearchPage(this);
        // A new child would lie on top of everything; directly under the list it covers the
        // category column, yet the list and reader still slide over it.
        m_searchPage->stackUnder(m_list);
        m_searchPage->show();
    }
    m_searchPage->setGeometry(menu);
}

void MainLayout::moveColumn(QWidget *column, QPropertyAnimation *animation, const QRect &to, bool animated)
{
    // A move still running would overwrite the geometry set below.
    animation->stop();
    const int duration = animated ? animationDuration(kColumnMoveMs) : 0;
    if (duration <= 0 || column->geometry() == to) {
        column->setGeometry(to);
        return;
    }
    animation->setDuration(duration);
    // Starting from the current geometry lets a column caught halfway turn round without a jump.
    animation->setStartValue(column->geometry());
    animation->setEndValue(to);
    animation->start();
}

