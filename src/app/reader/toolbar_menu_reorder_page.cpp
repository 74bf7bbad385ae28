/*
 * Shows the reader's tools as a list that is reordered by holding and dragging a row. A press
 * starts a timer; when it fires, a picture of the row and an insertion line are laid over the
 * viewport, moves shift both, and the release turns the pointer position into an index and writes
 * a new key order to the settings. The ghost's existence is the drag state, and rows are filled
 * only from the stored keys.
 */
#include "reader/toolbar_menu_reorder_page.h"

#include "ui/navigation/page_frame.h"
#include "prefs/settings_provider.h"
#include "prefs/toolbar_menu_keys.h"
#include "reader/toolbar_menu_item.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ToolbarMenuReorderPage {

namespace {
// The row is returned without a parent; setItemWidget in rebuild hands it over to the list.
QWidget *rowWidget(const ToolbarMenuItem &item)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(16);
    auto *icon = new QLabel(IconFont::glyph(item.icon), row);
    icon->setFont(IconFont::font(24));
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(item.title, row);
    auto *description = new QLabel(item.description, row);
    description->setObjectName(QStringLiteral("subtitle"));
    description->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(description);
    line->addLayout(texts, 1);
    // Rows only move; clicks go to the list so that a drag can start anywhere on them.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}
} // namespace

ReorderList::ReorderList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("toolbarReorderList"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The route paints the page's surface, as under every other page; a viewport filling its
    // own background under the route's fading effect stayed see-through until the next input.
    viewport()->setAutoFillBackground(false);
    m_hold.setSingleShot(true);
    m_hold.setInterval(kDragDelayMs);
    connect(&m_hold, &QTimer::timeout, this, &ReorderList::lift);
    rebuild();
    // The stored order is compared with the keys on show, so a settings change that leaves the
    // order as shown does not rebuild the rows.
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, [this] {
        if (SettingsProvider::instance()->readerToolBarOrderedMenuKeys() != m_shownKeys)
            rebuild();
    });
}

// clear() deletes the items with their row widgets, so no pointer to either may be kept across a
// rebuild; a press is remembered as a row number.
void ReorderList::rebuild()
{
    clear();
    m_shownKeys.clear();
    for (const QString &key : SettingsProvider::instance()->readerToolBarOrderedMenuKeys()) {
        const ToolbarMenuItem *item = ToolbarMenuItem::find(key);
        if (!item)
            continue;
        auto *listItem = new QListWidgetItem(this);
        listItem->setData(Qt::UserRole, key);
        QWidget *row = rowWidget(*item);
        // An item does not take its height from its widget, so the row's own hint has to be passed
        // on.
        listItem->setSizeHint(row->sizeHint());
        setItemWidget(listItem, row);
        m_shownKeys << key;
    }
}

// With keys A B C D, moving 0 to 3 puts A in front of D and gives B C A D.
void ReorderList::moveRow(int oldIndex, int newIndex)
{
    const QStringList keys = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
    SettingsProvider::instance()->setReaderToolBarOrderedMenuKeys(ToolbarMenuKeys::movedKey(keys, oldIndex, newIndex));
}

// The first row whose middle lies below the point wins. With three 60 px rows from y = 0 the
// centres are 29, 89 and 149: y = 28 gives 0, y = 29 gives 1 and y = 150 gives 3, the end. A row
// let go over itself yields its own index or the next one.
int ReorderList::dropIndexAt(QPoint viewportPoint) const
{
    for (int row = 0; row < count(); ++row) {
        const QRect rect = visualItemRect(item(row));
        if (viewportPoint.y() < rect.center().y())
            return row;
    }
    return count();
}

void ReorderList::mousePressEvent(QMouseEvent *event)
{
    endDrag();
    QListWidgetItem *pressed = itemAt(event->position().toPoint());
    // Another button or a press on empty space stores -1, and the hold timer is not started.
    m_pressedRow = event->button() == Qt::LeftButton && pressed ? row(pressed) : -1;
    m_pressedAt = event->position().toPoint();
    if (m_pressedRow >= 0)
        m_hold.start();
    QListWidget::mousePressEvent(event);
}

void ReorderList::lift()
{
    // item() returns null for a row that does not exist, so a list that shrank during the hold
    // starts no drag.
    QListWidgetItem *pressed = item(m_pressedRow);
    QWidget *row = pressed ? itemWidget(pressed) : nullptr;
    if (!row)
        return;
    const AppTheme &theme = currentTheme();
    const QRect rect = visualItemRect(pressed);
    // The row as it looks, on the page's own surface, with an edge that lifts it off the list.
    QPixmap picture(rect.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(theme.scheme.surfaceContainerHighest);
    row->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    m_ghost = new QLabel(viewport());
    m_ghost->setObjectName(QStringLiteral("toolbarReorderGhost"));
    m_ghost->setPixmap(picture);
    m_ghost->setFixedSize(rect.size());
    m_ghost->setStyleSheet(QStringLiteral("QLabel#toolbarReorderGhost { border: 1px solid %1; }").arg(cssColor(theme.scheme.outline)));
    m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_gap = new QWidget(viewport());
    m_gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_gap->setAutoFillBackground(true);
    QPalette palette = m_gap->palette();
    palette.setColor(QPalette::Window, theme.scheme.primary);
    m_gap->setPalette(palette);
    // Keeps the grabbed spot under the pointer: a row at y = 120 pressed at 135 gives 15, so a
    // pointer at 200 puts the ghost at 185.
    m_grabOffset = m_pressedAt - rect.topLeft();
    follow(m_pressedAt);
    m_ghost->show();
    m_gap->show();
    // The gap was created later and would otherwise be stacked above the ghost.
    m_ghost->raise();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

// Needs the ghost, the gap and at least one row.
void ReorderList::follow(QPoint viewportPoint)
{
    m_ghost->move(0, viewportPoint.y() - m_grabOffset.y());
    const int at = dropIndexAt(viewportPoint);
    // QRect::bottom() is the last pixel inside the row, hence the + 1 for the edge after it.
    const int y = at < count() ? visualItemRect(item(at)).top() : visualItemRect(item(count() - 1)).bottom() + 1;
    m_gap->setGeometry(0, qMax(0, y - 1), viewport()->width(), 2);
}

void ReorderList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_ghost) {
        follow(at);
        event->accept();
        return;
    }
    // Moving before the hold is over is a scroll or a slip, never a drag.
    if ((at - m_pressedAt).manhattanLength() > QApplication::startDragDistance())
        m_hold.stop();
    QListWidget::mouseMoveEvent(event);
}

void ReorderList::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold.stop();
    if (!m_ghost) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    const int from = m_pressedRow;
    const int to = dropIndexAt(event->position().toPoint());
    // The drag ends before the order is stored, so a rebuild set off by that change finds
    // isDragging() false.
    endDrag();
    event->accept();
    // The list is rebuilt from the stored order.
    moveRow(from, to);
}

void ReorderList::endDrag()
{
    m_hold.stop();
    if (!m_ghost)
        return;
    // The QPointer turns null with the deletion, which is what ends the drag state.
    delete m_ghost.data();
    delete m_gap.data();
    viewport()->unsetCursor();
}

Task<> open(QWidget *context)
{
    const PageBuilder builder = [](QWidget *) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PeltoAppBar({QStringLiteral("调整阅读器菜单顺序"), nullptr, nullptr, true}));
        column->addWidget(new ReorderList(page), 1);
        return page;
    };
    const PeltoPageRouteOptions options{.responsive = true};
    co_await pushPage(context, builder, options, PageStack::Root);
}

} // namespace ToolbarMenuReorderPage
