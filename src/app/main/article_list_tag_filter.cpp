/*
 * Shows the tags used by a favourites list as chips and filters the list by the chosen ones.
 * setStore loads the used tags and the store's current filter into the panel's members,
 * rebuildChips makes the chips from them and refreshChips sets their states. A click on a chip or
 * the switch changes the members first, then refreshes the chips, then calls apply, which sends
 * the whole selection to the store. Chips and m_usedTags are matched by position, so the two have
 * to be replaced together.
 */
#include "main/article_list_tag_filter.h"

#include "store/lists/app_state_controller.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/switch_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kUntaggedChip = QStringLiteral("#未设置标签的文章");

// A tag as a small flat chip: primary on a faint primary wash, reversed while selected.
class TagChip : public QAbstractButton
{
public:
    explicit TagChip(const QString &text, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // Nine pixels on each side and four above and below: a text 40 wide and 16 high asks for
        // 58 by 24. The font is the one paintEvent uses, so the text fits its chip.
        const QFontMetrics metrics(chipFont());
        return {metrics.horizontalAdvance(text()) + 2 * 9, metrics.height() + 2 * 4};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor primary = currentTheme().scheme.primary;
        // A chip that is checked but disabled is drawn as unselected, with its text fainter still.
        const bool selected = isChecked() && isEnabled();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? primary : withAlpha(primary, 15));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        painter.setPen(selected ? currentTheme().scheme.onPrimary : isEnabled() ? primary : withAlpha(primary, 51));
        painter.setFont(chipFont());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

    // The chip flips through the panel's rules, never by itself.
    void nextCheckState() override {}

private:
    static QFont chipFont() { return currentTheme().font(13); }
};

// The style sheet outranks a label's font, so titles are bold by name.
QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("tagFilterTitle"));
    return label;
}

// Runs on the store it was given even when the panel or the list let go of it meanwhile.
Task<> applyTagFilter(std::shared_ptr<FavouriteHistoryList> store, bool includeZeroTag, TagFilterMode mode, QStringList tags)
{
    // The parameters are taken by value because a coroutine keeps its own copies of them across
    // the suspension; references could dangle once the caller has returned.
    co_await store->resetTagFilters(includeZeroTag, mode, std::move(tags));
}

} // namespace

// The flow layout is built on m_chipBox within the initializer list, which works because m_chipBox
// is declared before m_chipFlow. The store is not taken there: setStore receives it at the end of
// the body, when the switch and the chip layout that it fills are ready.
ArticleListTagFilter::ArticleListTagFilter(std::shared_ptr<FavouriteHistoryList> store, QMargins spacing, int greatestHeight,
                                           QWidget *parent)
    : QWidget(parent), m_greatestHeight(greatestHeight), m_matchAll(new SwitchButton()), m_helpButton(new IconButton(Icons::kHelpOutline)),
      m_scroll(new QScrollArea()), m_chipBox(new QWidget()), m_chipFlow(new FlowLayout(m_chipBox, kChipSpacing, kChipSpacing)),
      m_help(new QWidget(this))
{
    setObjectName(QStringLiteral("articleListTagFilter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(boldLabel(QStringLiteral("标签过滤"), this));
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("同时包含"), this));
    header->addSpacing(6);
    m_matchAll->setObjectName(QStringLiteral("tagFilterMatchAll"));
    header->addWidget(m_matchAll);
    m_helpButton->setObjectName(QStringLiteral("tagFilterHelp"));
    m_helpButton->setIconSize(22);
    m_helpButton->setFixedSize(36, 36);
    header->addWidget(m_helpButton);
    layout->addLayout(header);
    layout->addSpacing(kChipsTop);

    m_chipFlow->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("tagFilterChips"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The chip box takes the width of the viewport, so the chips wrap to it and the panel scrolls
    // vertically alone.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_chipBox);
    layout->addWidget(m_scroll, 1);

    connect(m_matchAll, &SwitchButton::userToggled, this, &ArticleListTagFilter::setMatchAll);
    // The overlay lies over the panel outside its layout, so it has to be raised by hand. sizeHint
    // counts it while it is shown, hence the call that makes the parent ask for the size again,
    // here and when it is closed.
    connect(m_helpButton, &QAbstractButton::clicked, this, [this] {
        m_help->show();
        m_help->raise();
        updateGeometry();
    });
    buildHelpOverlay();
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ArticleListTagFilter::applyTheme);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &ArticleListTagFilter::followTags);
    applyTheme();
    setStore(std::move(store));
}

// An empty result means that no filter can be offered, and the tool bar disables its filter button
// on it. Search results and mark notes are ruled out first, as the article store may still be set
// behind them. A store that reports tag support but is of another type also ends up empty, through
// the cast.
std::shared_ptr<FavouriteHistoryList> ArticleListTagFilter::storeOfShownList()
{
    const AppStateController *app = AppStateController::instance();
    if (app->searchResult() || app->markNoteStore())
        return {};
    const std::shared_ptr<ArticleStore> store = app->articleStoreShared();
    if (!store || !store->supportTagFilter())
        return {};
    return std::dynamic_pointer_cast<FavouriteHistoryList>(store);
}

void ArticleListTagFilter::buildHelpOverlay()
{
    m_help->setObjectName(QStringLiteral("tagFilterHelpOverlay"));
    m_help->setAttribute(Qt::WA_StyledBackground);
    m_help->hide();
    auto *layout = new QVBoxLayout(m_help);
    layout->setContentsMargins(12, 4, 4, 12);
    layout->setSpacing(2);
    auto *title = new QHBoxLayout;
    title->addWidget(boldLabel(QStringLiteral("标签过滤模式"), m_help));
    title->addStretch();
    auto *close = new IconButton(Icons::kClose, {}, m_help);
    close->setObjectName(QStringLiteral("tagFilterHelpClose"));
    close->setIconSize(20);
    close->setFixedSize(36, 36);
    connect(close, &QAbstractButton::clicked, this, [this] {
        m_help->hide();
        updateGeometry();
    });
    title->addWidget(close);
    layout->addLayout(title);
    // Bold parts as the texts give them; nothing here comes from the user.
    const QStringList lines{
        QStringLiteral("<b>启用</b>「同时包含」时："),
        QStringLiteral("\u3000文章必须<b>同时包含</b>所选标签；"),
        QStringLiteral("<b>禁用</b>「同时包含」时："),
        QStringLiteral("\u3000文章只要<b>包含</b>所选标签<b>之一；</b>"),
    };
    for (const QString &line : lines) {
        // Kept as written: rich text would fold the leading ideographic space away.
        auto *label = new QLabel(QStringLiteral("<span style=\"white-space: pre-wrap\">") + line + QStringLiteral("</span>"), m_help);
        label->setTextFormat(Qt::RichText);
        layout->addWidget(label);
    }
    layout->addSpacing(14);
    layout->addWidget(new QLabel(QStringLiteral("仅显示当前列表中使用到的标签"), m_help));
    layout->addStretch();
}

void ArticleListTagFilter::setStore(std::shared_ptr<FavouriteHistoryList> store)
{
    m_store = std::move(store);
    m_usedTags = m_store ? m_store->getAllUsedTags() : QList<Tag>();
    // The defaults are set before the store is read, so a null store leaves an empty selection in
    // match-one mode with the untagged chip as the sole chip. What is read here comes from the
    // store's own filter, so it is not sent back with apply.
    m_selected.clear();
    m_includeZeroTag = false;
    m_mode = TagFilterMode::MatchOneOf;
    if (m_store) {
        const FavouriteHistoryList::Filter &filter = m_store->filter();
        // A filter without a tag list counts as no tags selected.
        for (const QString &uuid : filter.tags.value_or(QStringList()))
            m_selected.insert(uuid);
        m_includeZeroTag = filter.includeZeroTag;
        m_mode = m_store->tagFilterMode();
    }
    m_matchAll->setChecked(m_mode == TagFilterMode::MatchAll);
    rebuildChips();
}

// A tag renamed, made or removed in the manager: the chips show the tags as they are now,
// the selection kept.
void ArticleListTagFilter::followTags()
{
    // m_selected is left alone, so a renamed tag stays selected by its uuid. The uuid of a tag
    // that is gone stays in the set too, but selectedTags passes over it.
    m_usedTags = m_store ? m_store->getAllUsedTags() : QList<Tag>();
    rebuildChips();
}

QStringList ArticleListTagFilter::selectedTags() const
{
    QStringList uuids;
    // Walking the used tags gives a stable order, which the set does not have, and drops selected
    // uuids that the list no longer uses. With used tags a, b, c and the selection c, a, x the
    // result is a, c.
    for (const Tag &tag : m_usedTags) {
        if (m_selected.contains(tag.uuid))
            uuids.append(tag.uuid);
    }
    return uuids;
}

QList<QAbstractButton *> ArticleListTagFilter::chips() const
{
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < m_chipFlow->count(); ++i) {
        if (auto *button = qobject_cast<QAbstractButton *>(m_chipFlow->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

void ArticleListTagFilter::rebuildChips()
{
    m_chipFlow->clear();
    auto *untagged = new TagChip(kUntaggedChip, m_chipBox);
    untagged->setObjectName(QStringLiteral("tagChip:untagged"));
    connect(untagged, &QAbstractButton::clicked, this, &ArticleListTagFilter::toggleZeroTag);
    m_chipFlow->addWidget(untagged);
    for (const Tag &tag : std::as_const(m_usedTags)) {
        auto *chip = new TagChip(tag.name, m_chipBox);
        chip->setObjectName(QStringLiteral("tagChip:") + tag.uuid);
        // Captured as a copy, since the tag is an element of m_usedTags and that list is replaced
        // while the panel lives.
        const QString uuid = tag.uuid;
        connect(chip, &QAbstractButton::clicked, this, [this, uuid] { toggleTag(uuid); });
        m_chipFlow->addWidget(chip);
    }
    refreshChips();
}

void ArticleListTagFilter::refreshChips()
{
    const QList<QAbstractButton *> buttons = chips();
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *chip = buttons.at(i);
        // The first chip is the untagged one, so chip i stands for used tag i - 1: chip 3 shows
        // the state of m_usedTags.at(2). The untagged chip can be clicked in match-one mode alone.
        if (i == 0) {
            chip->setChecked(m_includeZeroTag);
            chip->setEnabled(m_mode == TagFilterMode::MatchOneOf);
        } else {
            chip->setChecked(m_selected.contains(m_usedTags.at(i - 1).uuid));
        }
    }
    updateGeometry();
}

// All tags together leave no room for untagged articles.
void ArticleListTagFilter::setMatchAll(bool on)
{
    m_mode = on ? TagFilterMode::MatchAll : TagFilterMode::MatchOneOf;
    if (on)
        m_includeZeroTag = false;
    // The chips are refreshed before the filter is applied, so the panel shows the new state
    // without waiting for the store.
    refreshChips();
    apply();
}

void ArticleListTagFilter::toggleZeroTag()
{
    // Keeps the untagged flag off in match-all mode even if the call does not come from the chip,
    // which is disabled then.
    if (m_mode != TagFilterMode::MatchOneOf)
        return;
    m_includeZeroTag = !m_includeZeroTag;
    refreshChips();
    apply();
}

void ArticleListTagFilter::toggleTag(const QString &uuid)
{
    // remove reports whether the uuid was in the set, so one call both tests for it and takes it
    // out.
    if (!m_selected.remove(uuid))
        m_selected.insert(uuid);
    refreshChips();
    apply();
}

void ArticleListTagFilter::apply()
{
    // Without a store the choice stays in the panel and nothing is started. The task gets its own
    // share of the store and a finished list of uuids, so later clicks do not alter a request
    // already under way.
    if (m_store)
        detachTask(applyTagFilter(m_store, m_includeZeroTag, m_mode, selectedTags()), QStringLiteral("apply the tag filter"));
}

QSize ArticleListTagFilter::sizeHint() const
{
    // The wrapped height of the chips depends on the width, so the present width is used, or 300
    // before the panel has one. With 16 pixels of margin on both sides 300 leaves 268 for the
    // chips.
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int width = this->width() > 0 ? this->width() : 300;
    const int chipsWidth = qMax(1, width - margins.left() - margins.right());
    const QLayoutItem *header = layout()->itemAt(0);
    // The header must stay the first item of the layout for this sum. With 8 pixels of margin
    // above and below, a header of 36 and chips of 60 the height is 16 + 36 + 14 + 60 = 126; a
    // greatest height of 100 cuts it to that and the chips scroll.
    int height = margins.top() + margins.bottom() + header->sizeHint().height() + kChipsTop + m_chipFlow->heightForWidth(chipsWidth);
    // isVisibleTo tells whether the overlay is switched on even while the panel itself is not on
    // screen yet. The panel then grows to fit the help text, still within the greatest height.
    if (m_help->isVisibleTo(this))
        height = qMax(height, m_help->layout()->heightForWidth(width) > 0 ? m_help->layout()->heightForWidth(width)
                                                                        : m_help->sizeHint().height());
    return {width, qMin(height, m_greatestHeight)};
}

void ArticleListTagFilter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlay, so it follows the panel's size here.
    m_help->setGeometry(rect());
}

void ArticleListTagFilter::applyTheme()
{
    const AppTheme &theme = currentTheme();
    const QColor surface = theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface;
    // The child chain in the second rule leads from the scroll area through its viewport to
    // m_chipBox, so the panel's background shows behind the chips.
    setStyleSheet(QStringLiteral("QWidget#tagFilterHelpOverlay { background: %1; }"
                                 "QScrollArea#tagFilterChips, QScrollArea#tagFilterChips > QWidget > QWidget { background: transparent; }"
                                 "QLabel { color: %2; font-size: 14px; }"
                                 "QLabel#tagFilterTitle { font-size: 15px; font-weight: bold; }")
                      .arg(cssColor(surface), cssColor(theme.scheme.onSurface)));
    update();
}
