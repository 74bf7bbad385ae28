/*
 * Shows a keyword field over search options, recent searches and category and tag filters, and
 * starts searches through SearchPanelController. Options and filters live in the controller: the
 * widgets write to it, and its changed signal leads to refreshPanel, which brings the boxes,
 * switches and chips back in line. Typing, panel changes and explicit searches share one debounce
 * key, so a later trigger replaces one still waiting. The automatic triggers are connected only
 * after the first frame, so building the page starts no search.
 */
#include "main/search_page.h"

#include "notices/toast.h"
#include "store/layout/main_layout_controller.h"
#include "store/providers/category_provider.h"
#include "store/providers/search_history_provider.h"
#include "store/providers/tag_provider.h"
#include "store/search/search_panel_controller.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/press_and_hold.h"
#include "ui/controls/switch_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/keyed_debouncer.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFocusDelayMs = 200;

// A read-only label that answers a tap and a long press when given them; highlighted shows it
// in inverted colours, small is the compact form.
class UnselectableChip : public QLabel
{
public:
    // Either callback may be empty: the hand cursor appears when at least one is given, and
    // press-and-hold is attached only for onLongPress. The colours are fixed here, so an existing
    // chip does not follow a theme change and has to be built again.
    UnselectableChip(const QString &text, bool highlighted, bool small, std::function<void()> onTap,
                     std::function<void()> onLongPress, QWidget *parent)
        : QLabel(text, parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("unselectableChip"));
        const AppTheme &theme = currentTheme();
        const QColor fg = highlighted ? theme.scheme.onPrimary : theme.scheme.onSurface;
        const QColor bg = highlighted ? theme.scheme.primary : withAlpha(theme.scheme.onSurface, 20);
        // A small chip gets square corners, padding of 1 by 4 and 11 px text; a normal one gets a
        // radius of 5, padding of 5 by 8 and 14 px text.
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: %4px %5px; font-size: %6px; }")
                          .arg(cssColor(fg), cssColor(bg))
                          .arg(small ? 0 : 5)
                          .arg(small ? 1 : 5)
                          .arg(small ? 4 : 8)
                          .arg(small ? 11 : 14));
        if (m_onTap || onLongPress)
            setCursor(Qt::PointingHandCursor);
        if (onLongPress)
            connect(PressAndHold::attach(this), &PressAndHold::held, this, [onLongPress](QPoint) { onLongPress(); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        // The callback comes last because it may rebuild the row this chip stands in. A release
        // outside the chip calls nothing.
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A pickable category or tag in the filter: filled when chosen, faded when it cannot be chosen.
class FilterChip : public QLabel
{
public:
    FilterChip(const QString &text, bool selected, bool enabled, const QColor &color, std::function<void()> onTap, QWidget *parent)
        : QLabel(text, parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("filterChip"));
        setEnabled(enabled);
        const AppTheme &theme = currentTheme();
        // An invalid colour means the item has none of its own, as with tags, and the theme's
        // primary colour is used.
        const QColor accent = color.isValid() ? color : theme.scheme.primary;
        const QColor fg = !enabled ? theme.disabled : selected ? theme.scheme.onPrimary : theme.scheme.onSurface;
        // Disabled wins over selected: a chip that is both stays unfilled, with text and border in
        // the disabled colour. An enabled chip that is not chosen is unfilled too, but its border
        // still shows the accent.
        const QColor bg = selected && enabled ? accent : Qt::transparent;
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 14px; padding: 4px 10px; font-size: 13px; }")
                          .arg(cssColor(fg), bg.alpha() == 0 ? QStringLiteral("transparent") : cssColor(bg), cssColor(enabled ? accent : theme.disabled)));
        if (enabled)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (isEnabled() && m_onTap && event->button() == Qt::LeftButton)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // The style sheet from applyTheme finds the line by this name and gives it its colour;
    // renaming it here alone would lose the line.
    line->setObjectName(QStringLiteral("searchDivider"));
    line->setFixedHeight(1);
    return line;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("searchHeading"));
    return label;
}

void clearLayout(QLayout *layout)
{
    // Later: the chip whose tap caused the rebuild is still handling it.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt hands over only the layout item, so the widget and the item are released
        // separately. Hiding takes the old widget out of sight at once, although it is deleted
        // only when control is back in the event loop.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

// The members start as children of the page, and those that belong in the scrolling body move
// there below, m_history through its scroll area and the others through setParent or a layout.
// Widgets are built first, then signals are connected, then the first fill runs, since the refresh
// methods use the layouts and boxes made here.
SearchPage::SearchPage(QWidget *parent)
    : QWidget(parent), m_panel(new SearchPanelController(this)), m_field(new QLineEdit(this)), m_fieldRow(new QWidget(this)),
      m_history(new QWidget(this)), m_historyFlow(new FlowLayout(m_history, 5, 5)), m_noHistory(new QLabel(QStringLiteral("无历史记录"), this)),
      m_categoryAll(new SwitchButton(this)), m_tagAll(new SwitchButton(this)), m_categoryChips(new QWidget(this)), m_tagChips(new QWidget(this))
{
    setObjectName(QStringLiteral("searchPage"));
    // Without this attribute a QWidget subclass does not paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("searchTopBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    auto *back = new IconButton(Icons::kArrowBack, QStringLiteral("返回"), bar);
    back->setAccessibleName(QStringLiteral("返回"));
    auto *clear = new IconButton(Icons::kClose, QStringLiteral("清除"), bar);
    auto *search = new IconButton(Icons::kSearch, QStringLiteral("搜索"), bar);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(QStringLiteral("输入关键词"));
    m_field->setFrame(false);
    barLayout->addWidget(back);
    barLayout->addWidget(m_field, 1);
    barLayout->addWidget(clear);
    barLayout->addWidget(search);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("searchPanelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("searchPanel"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    auto *typeRow = new QHBoxLayout();
    typeRow->addStretch();
    const QList<std::pair<QString, SearchType>> types{{QStringLiteral("文章"), SearchType::Article},
                                                      {QStringLiteral("标注"), SearchType::MarkNote},
                                                      {QStringLiteral("回收站"), SearchType::RecycleBin}};
    for (const auto &[label, type] : types) {
        // Having body as their common parent is what makes the radio buttons exclude one another.
        auto *radio = new QRadioButton(label, body);
        radio->setChecked(type == SearchType::Article);
        // clicked comes from a user's click and not from setChecked, so setting the initial state
        // does not write to the options.
        connect(radio, &QRadioButton::clicked, this, [this, type] { m_panel->options()->setSearchType(type); });
        typeRow->addWidget(radio);
        m_types.append(radio);
    }
    column->addLayout(typeRow);

    auto *fieldLayout = new QHBoxLayout(m_fieldRow);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(new QLabel(QStringLiteral("搜索字段"), m_fieldRow));
    fieldLayout->addStretch();
    const QList<std::pair<QString, int>> fields{{QStringLiteral("标题"), SearchFields::kTitle},
                                                {QStringLiteral("正文"), SearchFields::kContent},
                                                {QStringLiteral("摘要"), SearchFields::kSummary}};
    // The order matters: refreshPanel pairs m_fieldBoxes by index with its own list of title,
    // content and summary bits. A new field has to go into both lists at the same place.
    for (const auto &[label, bit] : fields) {
        auto *box = new QCheckBox(label, m_fieldRow);
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, [this, box, bit](bool checked) { onFieldToggled(box, bit, checked); });
        fieldLayout->addWidget(box);
        m_fieldBoxes.append(box);
    }
    column->addWidget(m_fieldRow);

    column->addWidget(heading(QStringLiteral("最近搜索"), body));
    auto *historyScroll = new QScrollArea(body);
    historyScroll->setFrameShape(QFrame::NoFrame);
    historyScroll->setWidgetResizable(true);
    historyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    historyScroll->setWidget(m_history);
    m_historyArea = historyScroll;
    m_history->setObjectName(QStringLiteral("searchHistory"));
    column->addWidget(historyScroll);
    m_noHistory->setParent(body);
    column->addWidget(m_noHistory);
    column->addWidget(divider(body));

    // Builds the heading, the switch and the chip box for categories and tags alike. The
    // FlowLayout made here is the one rebuildChips reaches through chips->layout(), so this has to
    // run before the first refresh.
    const auto filterRow = [body, column](const QString &name, SwitchButton *all, QWidget *chips) {
        auto *row = new QHBoxLayout();
        row->addWidget(heading(name, body));
        row->addStretch();
        row->addWidget(new QLabel(QStringLiteral("同时包含所选"), body));
        row->addWidget(all);
        column->addLayout(row);
        chips->setParent(body);
        new FlowLayout(chips, 6, 6);
        column->addWidget(chips);
    };
    filterRow(QStringLiteral("分类"), m_categoryAll, m_categoryChips);
    column->addWidget(divider(body));
    filterRow(QStringLiteral("标签"), m_tagAll, m_tagChips);
    column->addStretch();
    // On means All and off means Any. The mode is kept in the filter, and refreshPanel sets the
    // switch from it.
    connect(m_categoryAll, &SwitchButton::userToggled, this,
            [this](bool on) { m_panel->categoryFilter()->setMode(on ? ArrayMatch::All : ArrayMatch::Any); });
    connect(m_tagAll, &SwitchButton::userToggled, this,
            [this](bool on) { m_panel->tagFilter()->setMode(on ? ArrayMatch::All : ArrayMatch::Any); });
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Gives the controller a way to write into the field without knowing the widget.
    m_panel->setQueryTextSetter([this](QString text) { m_field->setText(text); });
    connect(back, &QAbstractButton::clicked, this, [] { MainLayoutController::instance()->setShowSearchPanel(false); });
    connect(clear, &QAbstractButton::clicked, this, [this] {
        // Clearing has two steps: a tap with text empties the field, and a tap on an empty field
        // gives it the focus. An empty field that already has the focus is left alone.
        if (!m_field->text().isEmpty())
            m_field->clear();
        else if (!m_field->hasFocus())
            m_field->setFocus();
    });
    connect(search, &QAbstractButton::clicked, this, &SearchPage::searchNow);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPage::searchNow);
    connect(m_panel, &ChangeNotifier::changed, this, &SearchPage::refreshPanel);
    connect(SearchHistoryProvider::instance(), &ChangeNotifier::changed, this, &SearchPage::rebuildHistory);
    connect(CategoryProvider::instance(), &ChangeNotifier::changed, this, &SearchPage::rebuildChips);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &SearchPage::rebuildChips);
    // The chips carry their colours in their own style sheets, so the page's new sheet does not
    // recolour them and they are built again.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, [this] {
        applyTheme();
        rebuildHistory();
        rebuildChips();
    });
    applyTheme();
    rebuildHistory();
    // Also builds the category and tag chips for the first time.
    refreshPanel();

    runAfterFirstFrame(this, [self = QPointer<SearchPage>(this)] {
        // Focus waits a further 200 ms after the first frame. The page may be gone by then, so the
        // pointer is checked again inside.
        QTimer::singleShot(kFocusDelayMs, self, [self] {
            if (self)
                self->m_field->setFocus();
        });
        if (!self)
            return;
        // Connected this late, so that text or options set while the page is being built start no
        // search. refreshPanel was connected to the panel earlier and therefore runs before
        // onPanelChanged on each change.
        connect(self->m_field, &QLineEdit::textChanged, self, &SearchPage::onFieldChanged);
        connect(self->m_field, &QLineEdit::selectionChanged, self, &SearchPage::onFieldChanged);
        connect(self->m_panel, &ChangeNotifier::changed, self, &SearchPage::onPanelChanged);
    });
}

SearchPage::~SearchPage()
{
    // Drops a search still waiting for its delay; the QPointer in its callback would have stopped
    // it from touching the page as well.
    KeyedDebouncer::instance()->cancel(kDebounceKey);
}

// With fromField the trimmed text is taken and remembered; without it the last query is used
// again. In a narrow window, after a search for "qt" and an edit to "qt wid", a filter change
// searches "qt" again, and "qt wid" is searched only on request.
void SearchPage::startSearch(bool fromField)
{
    if (fromField)
        m_lastQuery = m_field->text().trimmed();
    const QPointer<SearchPage> self(this);
    // The answer may arrive after the page is gone, hence the guarded pointer; on arrival the page
    // only repaints.
    m_panel->startSearch(m_lastQuery, [self](QString) {
        if (self)
            self->update();
    });
}

void SearchPage::searchNow()
{
    const QPointer<SearchPage> self(this);
    // Even with no delay this goes through the shared key, so it replaces an automatic search
    // still waiting and that one does not run after it.
    KeyedDebouncer::instance()->debounce(kDebounceKey, 0, [self] {
        if (self)
            self->startSearch(true);
    });
}

// The width is asked at every change: the window may have been resized since the last one.
void SearchPage::onFieldChanged()
{
    // In a narrow window typing starts nothing by itself; the search waits for Return or the
    // search button.
    if (!MainLayoutController::isWideScreen())
        return;
    const QPointer<SearchPage> self(this);
    // Each change starts the wait again, so several keys typed within kDebounceMs lead to one
    // search. The text is read when the wait ends, not when it begins.
    KeyedDebouncer::instance()->debounce(kDebounceKey, kDebounceMs, [self] {
        if (self)
            self->startSearch(true);
    });
}

// Has no width check, so filter and option changes search again in narrow windows too. A quick run
// of chip taps ends in one search, made with the last query and not with the field's text.
void SearchPage::onPanelChanged()
{
    const QPointer<SearchPage> self(this);
    KeyedDebouncer::instance()->debounce(kDebounceKey, kDebounceMs, [self] {
        if (self)
            self->startSearch(false);
    });
}

void SearchPage::onFieldToggled(QCheckBox *box, int bit, bool checked)
{
    SearchOptionsController *options = m_panel->options();
    // The box has already unchecked itself when the click arrives, so refusing means checking it
    // again. If the options hold exactly this bit, it is the last field left, and removing it
    // would leave nothing to search in.
    if (!checked && options->fields() == bit) {
        box->setChecked(true);
        showToastInfo(QStringLiteral("必须搜索至少一个字段"));
        return;
    }
    // Only this box's bit changes: with title and content on, unchecking content leaves kTitle
    // alone.
    options->setFields(checked ? (options->fields() | bit) : (options->fields() & ~bit));
}

void SearchPage::rebuildHistory()
{
    clearLayout(m_historyFlow);
    const QList<SearchHistory> &history = SearchHistoryProvider::instance()->list();
    for (const SearchHistory &entry : history) {
        // Copied for the callbacks, because entry refers into the provider's list, which a long
        // press changes by removing the name.
        const QString name = entry.name;
        const QPointer<SearchPage> self(this);
        auto *chip = new UnselectableChip(
            name, false, false, [self, name] { if (self) self->m_panel->setQueryText(name); },
            [name] { SearchHistoryProvider::instance()->remove(name); }, m_history);
        m_historyFlow->addWidget(chip);
        // A chip made while its parent is visible starts out hidden. Showing it now, and not
        // leaving that to the layout, lets it count when fitHistory measures the flow below.
        chip->show();
    }
    m_historyArea->setVisible(!history.isEmpty());
    fitHistory();
    // Once the new chips are laid out at the area's final width.
    QTimer::singleShot(0, this, &SearchPage::fitHistory);
    m_noHistory->setVisible(history.isEmpty());
}

// The recent searches take the height of their rows, at most 100.
void SearchPage::fitHistory()
{
    // The lower bound of 100 keeps the measurement usable while the area has no real width yet. A
    // flow 40 high gives an area of 42; one taller than the limit is capped and scrolls.
    const int width = qMax(100, m_historyArea->width());
    m_historyArea->setFixedHeight(qMin(kHistoryMaxHeight, m_historyFlow->heightForWidth(width) + 2));
}

void SearchPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Another width wraps the chips into a different number of rows, so their height has to be
    // measured again.
    fitHistory();
}

void SearchPage::rebuildChips()
{
    const AppTheme &theme = currentTheme();
    // Fills one chip box from one filter, for categories and tags alike. The chips keep no state:
    // a tap changes the filter, whose new state shows when the chips are next built.
    const auto fill = [&theme](QWidget *chips, SelectableFilterController *filter, const QString &noneLabel,
                                     const QString &emptyText, const QList<std::pair<QString, QString>> &items,
                                     const QList<QColor> &colors) {
        clearLayout(chips->layout());
        // With nothing to choose from, only the notice is shown, without the chip for items that
        // have no value.
        if (items.isEmpty()) {
            chips->layout()->addWidget(new QLabel(emptyText, chips));
            return;
        }
        const bool all = filter->mode() == ArrayMatch::All;
        // Disabled in All mode, since an article without a category or tag cannot also carry all
        // the chosen ones.
        chips->layout()->addWidget(new FilterChip(noneLabel, filter->includeNoValues(), !all, withAlpha(theme.scheme.primary, 150),
                                                  [filter] { filter->setIncludeNoValues(!filter->includeNoValues()); }, chips));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString uuid = items.at(i).first;
            // value(i) returns an invalid colour past the end of the list, so tags can pass an
            // empty list and get the theme's colour. The uuid is copied because items is gone by
            // the time of a tap.
            chips->layout()->addWidget(new FilterChip(items.at(i).second, filter->contains(uuid), true, colors.value(i),
                                                      [filter, uuid] { filter->addOrRemove(uuid); }, chips));
        }
    };
    QList<std::pair<QString, QString>> categories;
    QList<QColor> categoryColors;
    for (const Category &category : CategoryProvider::instance()->list()) {
        categories.append({category.uuid, category.name});
        // The stored number is read as ARGB with its alpha kept, which building a QColor directly
        // from a QRgb would ignore.
        categoryColors.append(QColor::fromRgba(QRgb(category.color)));
    }
    fill(m_categoryChips, m_panel->categoryFilter(), QStringLiteral("无分类文章"), QStringLiteral("暂无分类"), categories, categoryColors);
    QList<std::pair<QString, QString>> tags;
    for (const Tag &tag : TagProvider::instance()->list())
        tags.append({tag.uuid, tag.name});
    fill(m_tagChips, m_panel->tagFilter(), QStringLiteral("无标签文章"), QStringLiteral("暂无标签"), tags, {});
}

void SearchPage::refreshPanel()
{
    const SearchOptionsController *options = m_panel->options();
    // A mark note search offers no choice of fields, so the row is hidden. The chosen bits stay in
    // the options and show again with the other types.
    m_fieldRow->setVisible(options->searchType() != SearchType::MarkNote);
    const QList<int> bits{SearchFields::kTitle, SearchFields::kContent, SearchFields::kSummary};
    for (qsizetype i = 0; i < m_fieldBoxes.size(); ++i)
        m_fieldBoxes.at(i)->setChecked(options->fields() & bits.at(i));
    m_categoryAll->setChecked(m_panel->categoryFilter()->mode() == ArrayMatch::All);
    m_tagAll->setChecked(m_panel->tagFilter()->mode() == ArrayMatch::All);
    // Chips take their chosen and enabled look in the constructor, so a changed filter or mode
    // means building them anew.
    rebuildChips();
}

void SearchPage::applyTheme()
{
    const AppTheme &theme = currentTheme();
    // One arg call fills in surface, text, primary and divider colours together, so no inserted
    // colour is searched for markers. The radio indicator is 12 wide plus a border of 1 on each
    // side, 14 in all, and a radius of 7 makes it round. The chips' own style sheets take
    // precedence over the QLabel rule.
    setStyleSheet(QStringLiteral("QWidget#searchPage, QWidget#searchPanel, QWidget#searchHistory, QScrollArea { background: %1; }"
                                 "QWidget#searchTopBar { background: %1; border-bottom: 1px solid %4; }"
                                 "QLineEdit#searchField { background: transparent; color: %2; font-size: 16px; border: none; }"
                                 "QLabel, QRadioButton, QCheckBox { color: %2; font-size: 14px; }"
                                 "QRadioButton::indicator, QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid %2; }"
                                 "QRadioButton::indicator { border-radius: 7px; }"
                                 "QCheckBox::indicator { border-radius: 2px; }"
                                 "QRadioButton::indicator:checked, QCheckBox::indicator:checked { background: %3; border-color: %3; }"
                                 "QLabel#searchHeading { color: %3; font-weight: bold; }"
                                 "QFrame#searchDivider { background: %4; }")
                      .arg(cssColor(theme.scheme.surface), cssColor(theme.scheme.onSurface), cssColor(theme.scheme.primary),
                           cssColor(theme.divider)));
}
