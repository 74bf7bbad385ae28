/*
 * Lists the stored origins as rows that can be dragged to the right, and removes an origin when
 * its row is let go far enough along. A row keeps the drag state itself, moves its label, paints
 * the strip it uncovers and reports a finished swipe with swipedAway. The page answers by removing
 * the origin from the NoReaderOrigin store and building the rows again from it. The store
 * therefore holds the list, and the widgets can be thrown away at any change.
 */
#include "pages/sites/origin_manager_page.h"
#include "ui/controls/see_through_scroll_area.h"

#include "notices/toast.h"
#include "ui/navigation/page_frame.h"
#include "prefs/no_reader_origin.h"
#include "ui/controls/introduce_card.h"
#include "ui/controls/list_tile.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr qreal kRowTextSize = 14;
constexpr int kRowHeight = 48;
constexpr QMargins kRowPadding{16, 0, 16, 0};
constexpr qreal kDismissFraction = 0.4;
constexpr int kIconSize = 24;
} // namespace

SwipeToRemoveRow::SwipeToRemoveRow(const QString &text, QWidget *parent) : QWidget(parent), m_label(new QLabel(text, this))
{
    const AppTheme &theme = currentTheme();
    m_label->setFont(theme.font(kRowTextSize));
    // The label takes no mouse events, so the row handles the whole drag in its own coordinates.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowHeight);
}

QString SwipeToRemoveRow::text() const
{
    return m_label->text();
}

QSize SwipeToRemoveRow::sizeHint() const
{
    return QSize(200, kRowHeight);
}

void SwipeToRemoveRow::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    if (m_offset > 0) {
        painter.fillRect(rect(), theme.scheme.primary);
        painter.setPen(theme.scheme.onPrimary);
        painter.setFont(IconFont::font(kIconSize));
        painter.drawText(QRect(kRowPadding.left(), 0, kIconSize, height()), Qt::AlignCenter, IconFont::glyph(Icons::kDeleteSweep));
        // Painted last, so the shifted surface covers all but the uncovered strip. The icon spans
        // x 16 to 40 and is in full view once the offset reaches 40.
        painter.fillRect(rect().translated(m_offset, 0), theme.scheme.surface);
    }
}

void SwipeToRemoveRow::resizeEvent(QResizeEvent *)
{
    placeLabel();
}

void SwipeToRemoveRow::placeLabel()
{
    // The label and the painted surface share m_offset and move as one. The update is needed
    // because the strip behind them changes too.
    m_label->setGeometry(rect().marginsRemoved(kRowPadding).translated(m_offset, 0));
    update();
}

void SwipeToRemoveRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressX = qRound(event->position().x());
}

void SwipeToRemoveRow::mouseMoveEvent(QMouseEvent *event)
{
    // m_pressX holds a value only while a left press is being followed. After a press at 100,
    // moves to 160 and 80 give offsets of 60 and 0.
    if (!m_pressX)
        return;
    // Towards the end edge only.
    m_offset = qBound(0, qRound(event->position().x()) - *m_pressX, width());
    placeLabel();
}

void SwipeToRemoveRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressX || event->button() != Qt::LeftButton)
        return;
    m_pressX.reset();
    // On a row 400 wide, letting go at 160 removes it, while at 159 it jumps back.
    if (m_offset >= width() * kDismissFraction) {
        // The row stays fully shifted and does not reset itself; the page is expected to replace
        // it.
        m_offset = width();
        placeLabel();
        Q_EMIT swipedAway();
        return;
    }
    m_offset = 0;
    placeLabel();
}

Task<> OriginManagerPage::open(QWidget *context)
{
    PeltoPageRouteOptions options;
    options.responsive = true;
    const PageBuilder builder = [](QWidget *) { return new OriginManagerPage; };
    co_await pushPage(context, builder, options, PageStack::Nearest);
}

OriginManagerPage::OriginManagerPage(QWidget *parent) : QWidget(parent)
{
    const AppTheme &theme = currentTheme();
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    QScrollArea *scroll = seeThroughScrollArea(m_list);
    m_scroll = scroll;

    m_empty = new QLabel(QStringLiteral("无数据"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(theme.font(theme.text.bodyMedium));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({QStringLiteral("网页模式源地址管理"), nullptr, nullptr, true}));
    column->addWidget(new IntroduceCard(QStringLiteral("下面列表中的网站不会使用阅读模式打开，若要删除某个网站，右滑对应的项目。")));
    column->addWidget(scroll, 1);
    column->addWidget(m_empty, 1);

    // Queued: a row is never deleted under its own release.
    connect(NoReaderOrigin::instance(), &NoReaderOrigin::changed, this, &OriginManagerPage::refresh, Qt::QueuedConnection);
    refresh();
}

QList<SwipeToRemoveRow *> OriginManagerPage::rows() const
{
    return m_list->findChildren<SwipeToRemoveRow *>(Qt::FindDirectChildrenOnly);
}

void OriginManagerPage::refresh()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // Deletion waits for the event loop, so the old row is hidden and unparented first;
        // otherwise rows() would still find it. The layout item is owned here once taken and is
        // deleted separately; the closing stretch has no widget.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const QList<Origin> origins = NoReaderOrigin::instance()->toSortedList();
    // The notice and the list share the same space, and exactly one of them is visible.
    m_empty->setVisible(origins.isEmpty());
    m_scroll->setVisible(!origins.isEmpty());
    for (int i = 0; i < origins.size(); ++i) {
        if (i > 0)
            m_rows->addWidget(thinDivider());
        // Copied for the lambda, since the list is local and gone when a swipe comes in.
        const Origin origin = origins.at(i);
        auto *row = new SwipeToRemoveRow(origin.toString(), m_list);
        // Queued because removeOrigin rebuilds the rows directly, which has to wait until the
        // row's release handler has returned.
        connect(row, &SwipeToRemoveRow::swipedAway, this, [this, origin] { removeOrigin(origin); }, Qt::QueuedConnection);
        m_rows->addWidget(row);
    }
    m_rows->addStretch();
}

void OriginManagerPage::removeOrigin(const Origin &origin)
{
    if (NoReaderOrigin::instance()->removeOrigin(origin))
        showToastInfo(origin.toString() + QStringLiteral(" 已移除"));
    // Drawn from the store either way, so a row swiped away never stays.
    refresh();
}
