#include "reader/toolbar_menu_reorder_page.h"

#include "ui/navigation/page_frame.h"
#include "prefs/settings_provider.h"
#include "prefs/toolbar_menu_keys.h"
#include "reader/toolbar_menu_item.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/theme/icon_font.h"

#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ToolbarMenuReorderPage {

namespace {
qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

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
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    rebuild();
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, [this] {
        if (SettingsProvider::instance()->readerToolBarOrderedMenuKeys() != m_shownKeys)
            rebuild();
    });
}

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
        listItem->setSizeHint(row->sizeHint());
        setItemWidget(listItem, row);
        m_shownKeys << key;
    }
}

void ReorderList::moveRow(int oldIndex, int newIndex)
{
    const QStringList keys = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
    SettingsProvider::instance()->setReaderToolBarOrderedMenuKeys(ToolbarMenuKeys::movedKey(keys, oldIndex, newIndex));
}

void ReorderList::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = monotonicMs();
    QListWidget::mousePressEvent(event);
}

void ReorderList::startDrag(Qt::DropActions supportedActions)
{
    if (monotonicMs() - m_pressedAt < kDragDelayMs)
        return;
    QListWidget::startDrag(supportedActions);
}

void ReorderList::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int from = currentRow();
    const QModelIndex at = indexAt(event->position().toPoint());
    int to = at.isValid() ? at.row() : count();
    if (at.isValid() && dropIndicatorPosition() == QAbstractItemView::BelowItem)
        ++to;
    // The list is rebuilt from the stored order; Qt must not move the row itself as well.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    moveRow(from, to);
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
