/*
 * Draws the search bar and turns its input into calls on TextFinderController. The finder owns the
 * search state: the buttons and the Return key call it, it emits changed, and sync copies text,
 * counter and button states back into the widgets. Recent terms come from SearchHistoryProvider,
 * whose own signal rebuilds the chips. Whether that list is open is the bar's own state: focus in
 * the field opens it, and a search that ends without a negative hit count closes it.
 */
#include "reader/text_search_bar.h"

#include "notices/toast.h"
#include "reader/text_finder_controller.h"
#include "store/providers/search_history_provider.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/press_and_hold.h"
#include "ui/overlays/message_tip_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// finder must not be null here, since the constructor connects to it and reads it. Later it may go
// first: m_finder then turns null, and the methods check for that.
TextSearchBar::TextSearchBar(TextFinderController *finder, QWidget *parent)
    : QWidget(parent), m_finder(finder), m_field(new QLineEdit(this)), m_counter(new QLabel(this)),
      m_split(new IconButton(AppGlyphs::material(AppGlyphs::kSplitOn), QString(), this)), m_previous(new IconButton(Icons::kExpandLess, QString(), this)),
      m_next(new IconButton(Icons::kExpandMore, QString(), this)), m_history(new QWidget(this))
{
    setObjectName(QStringLiteral("textSearchBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 4, 4);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_field->setObjectName(QStringLiteral("textSearchField"));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 15px; }"));
    m_field->installEventFilter(this);
    followTheme(m_counter, [counter = m_counter](const AppTheme &now) {
        counter->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; padding: 0 6px;").arg(cssColor(withAlpha(now.scheme.primary, 110))));
    });
    m_split->setIconSize(18);
    m_split->setObjectName(QStringLiteral("textSearchSplit"));
    m_previous->setObjectName(QStringLiteral("textSearchPrevious"));
    m_next->setObjectName(QStringLiteral("textSearchNext"));
    auto *close = new IconButton(Icons::kClose, QString(), this);
    close->setObjectName(QStringLiteral("textSearchClose"));
    close->setIconSize(18);
    row->addWidget(m_field, 1);
    row->addWidget(m_counter);
    row->addWidget(m_split);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(close);
    column->addLayout(row);
    column->addWidget(m_history);
    m_history->hide();

    connect(m_field, &QLineEdit::returnPressed, this, [this] { detachTask(search(), QStringLiteral("in-article search")); });
    connect(m_split, &QAbstractButton::clicked, this, [this] { detachTask(toggleSplit(), QStringLiteral("search split switch")); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_finder)
            detachTask(m_finder->movePreviousResult(), QStringLiteral("previous hit"));
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_finder)
            detachTask(m_finder->moveNextResult(), QStringLiteral("next hit"));
    });
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_finder)
            m_finder->endSearch();
    });
    connect(finder, &ChangeNotifier::changed, this, &TextSearchBar::sync);
    connect(SearchHistoryProvider::instance(), &ChangeNotifier::changed, this, &TextSearchBar::rebuildHistory);
    // The chips and the border are drawn in the theme's colours.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &TextSearchBar::rebuildHistory);
    m_field->setText(finder->searchText().value_or(QString()));
    // sync and rebuildHistory run once by hand, as the signals report only later changes.
    sync();
    rebuildHistory();
    // Focus given here passes through the event filter and so opens the recent terms too.
    if (finder->presented())
        m_field->setFocus();
}

QString TextSearchBar::counterText() const
{
    // The page's "nothing found" is a negative count; the counter says 0 for it.
    return m_finder ? QStringLiteral("%1/%2").arg(m_finder->currentHit()).arg(std::max(0, m_finder->hitCount())) : QString();
}

void TextSearchBar::sync()
{
    if (!m_finder)
        return;
    const QString text = m_finder->searchText().value_or(QString());
    // setText moves the cursor to the end and drops the undo history, so an equal text is left
    // untouched.
    if (text != m_field->text())
        m_field->setText(text);
    m_counter->setText(counterText());
    const bool steps = m_finder->hitCount() >= 2;
    m_previous->setEnabled(steps);
    m_next->setEnabled(steps);
    m_split->setIcon(AppGlyphs::material(m_finder->splitTextBySpace() ? AppGlyphs::kSplitOn : AppGlyphs::kSplitOff));
    m_split->setToolTip(m_finder->splitTextBySpace() ? QStringLiteral("空格分词：开") : QStringLiteral("空格分词：关"));
}

Task<> TextSearchBar::search()
{
    QPointer<TextSearchBar> self(this);
    const QString text = m_field->text().trimmed();
    if (text.isEmpty() || !m_finder)
        co_return;
    QPointer<TextFinderController> finder(m_finder);
    co_await finder->startSearch(text);
    // Bar or finder can be destroyed while the page searches, so both are checked before use.
    if (!self || !finder)
        co_return;
    // Nothing found leaves the focus and the recent terms as they are, ready for another term.
    if (finder->hitCount() < 0) {
        showToastInfo(QStringLiteral("没有找到相关结果"), 1500);
        co_return;
    }
    m_field->clearFocus();
    // Losing focus does not close the list by itself, because the filter reacts only to gaining
    // it.
    setHistoryOpen(false);
}

Task<> TextSearchBar::toggleSplit()
{
    QPointer<TextSearchBar> self(this);
    MessageTipOptions options;
    options.content = QStringLiteral("开启空格分词后，搜索词将会被空格分成多个关键词，然后同时搜索这些关键词");
    const QString name = QStringLiteral("reader.textSearch.splitBySpace");
    const QString title = QStringLiteral("同时搜索多个关键词");
    const bool shown = co_await showMessageTipDialog(this, name, title, options);
    // The reply of the tip is not a condition: once the dialog returns, the switch flips in either
    // case.
    Q_UNUSED(shown);
    if (!self || !m_finder)
        co_return;
    m_finder->setSplitTextBySpace(!m_finder->splitTextBySpace());
    // The finder reads the switch only when a search starts, so with the recent terms closed the
    // search runs again; with them open, the new setting waits for the next Return.
    if (!m_historyOpen)
        co_await search();
}

bool TextSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        setHistoryOpen(true);
    // The event is only observed; returning true would keep it from the field.
    return QWidget::eventFilter(watched, event);
}

void TextSearchBar::setHistoryOpen(bool open)
{
    m_historyOpen = open;
    m_history->setVisible(open);
    // The bar has to grow or shrink with the list, which counts towards its size only while
    // visible.
    adjustSize();
}

void TextSearchBar::rebuildHistory()
{
    // A widget accepts no second layout while it has one, and deleting a layout leaves its widgets
    // alive, so the two are removed separately.
    delete m_history->layout();
    // Direct children only: deleting the chip container deletes its chips, and a recursive list
    // would delete them twice.
    qDeleteAll(m_history->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(m_history);
    column->setContentsMargins(0, 6, 8, 6);
    QColor border = theme.scheme.primary;
    border.setAlpha(40);
    m_history->setObjectName(QStringLiteral("textSearchHistory"));
    m_history->setAttribute(Qt::WA_StyledBackground);
    m_history->setStyleSheet(QStringLiteral("QWidget#textSearchHistory { border-top: 1px solid %1; }").arg(cssColor(border)));
    auto *heading = new QLabel(QStringLiteral("最近搜索"), m_history);
    heading->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: bold;"));
    column->addWidget(heading);
    const QList<SearchHistory> &history = SearchHistoryProvider::instance()->list();
    if (history.isEmpty()) {
        QColor faint = theme.scheme.primary;
        faint.setAlpha(100);
        auto *empty = new QLabel(QStringLiteral("无历史记录"), m_history);
        empty->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(faint)));
        column->addWidget(empty);
        return;
    }
    auto *chips = new QWidget(m_history);
    auto *flow = new FlowLayout(chips, 5, 5);
    for (const SearchHistory &entry : history) {
        auto *chip = new QPushButton(entry.name, chips);
        chip->setFlat(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 2px 8px; font-size: 12px; }")
                                .arg(cssColor(border)));
        // A copy for the handlers, because entry refers into the provider's list, which can change
        // before a click.
        const QString text = entry.name;
        // A click only fills the field; the search waits for Return.
        connect(chip, &QPushButton::clicked, this, [this, text] {
            m_field->setText(text);
            m_field->setFocus();
        });
        connect(PressAndHold::attach(chip), &PressAndHold::held, this,
                [text] { SearchHistoryProvider::instance()->remove(text); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
}

void TextSearchBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme &theme = currentTheme();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), 10, 10);
    // The shadow is the same shape one pixel lower and is painted first, so only its lower edge
    // shows; the path stops two pixels above the bottom to leave it room.
    painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 40));
    painter.fillPath(path, theme.scheme.surface);
}
