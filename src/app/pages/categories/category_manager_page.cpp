/*
 * Builds the screen that manages categories and tags, and the two form pages that create or edit
 * one entry. The manager keeps one list per tab in a stack and fills both from the providers,
 * again after each change signal, so forms and deletions never touch the rows themselves. A tap on
 * a row or on the floating button pushes a form page; confirming it writes to the provider and
 * closes the page only if the write did not throw. The remove button of a row starts a coroutine
 * that asks first and then deletes behind a blocking loading dialog.
 */
#include "pages/categories/category_manager_page.h"
#include "ui/controls/see_through_scroll_area.h"

#include "notices/toast.h"
#include "pages/categories/reorderable_rows.h"
#include "ui/navigation/page_frame.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/color_tile.h"
#include "ui/controls/form_field.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/primary_button.h"
#include "ui/controls/textarea.h"
#include "ui/controls/up_side_shadow.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/route.h"
#include "ui/overlays/blocking_loading_dialog.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/dialogs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/clock.h"
#include "util/detached_task.h"
#include "util/user_error_text.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {
constexpr int kListBottomSpace = 70;
constexpr int kBottomBarHeight = 68;
constexpr int kTabHeight = 52;
constexpr int kTabIconSize = 20;
constexpr qreal kTabTitleSize = 14;
constexpr qreal kSelectedTabTitleSize = 17;
constexpr int kUnselectedTabAlpha = 127;
constexpr int kCreateButtonMargin = 16;
constexpr QSize kSwatchSize{130, 100};
constexpr int kColorGridHeight = 220;
constexpr QMargins kFormPadding{16, 8, 16, 8};
// The number is read as 0xAARRGGBB: the leading FF makes it opaque, followed by red 244, green 67
// and blue 54.
const QColor kDeleteRed = QColor::fromRgba(0xFFF44336);

QScrollArea *listScroll(QWidget *body)
{
    return seeThroughScrollArea(body);
}

// The list and the empty space below its last row, so the floating button covers no row.
QWidget *listBody(QWidget *list)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, kListBottomSpace);
    column->setSpacing(0);
    column->addWidget(list);
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // over the viewport.
    column->addStretch();
    return body;
}

QAbstractButton *confirmIcon()
{
    return new IconButton(Icons::kDoneAll, QStringLiteral("确定"));
}

// The uuid is passed by value because a coroutine keeps its parameters in its own frame; a
// reference could outlive the string it names. Nothing is awaited here: co_return alone makes this
// a coroutine, which lets it serve as a job for the loading dialog.
Task<> removeCategoryJob(QString uuid)
{
    CategoryProvider::instance()->remove(uuid);
    co_return;
}

Task<> removeTagJob(QString uuid)
{
    TagProvider::instance()->remove(uuid);
    co_return;
}

// The part both deletions share: ask, run the job behind the loading dialog, and show a toast if
// the result reports failure. The strings and the job are taken by value since they are used after
// the first suspension, when the caller's own variables may be gone.
Task<> runDeletion(QWidget *context, QString title, QString content, BlockingLoadingDialog::Job job, QString jobName)
{
    ConfirmDialogOptions options;
    options.content = content;
    options.confirmBtnTxt = QStringLiteral("删除");
    options.confirmBtnColor = kDeleteRed;
    options.isDismissible = false;
    // The page can be destroyed while the question is open. The QPointer turns null then, whereas
    // the raw context pointer would dangle, so after the await the code goes through guard.
    const QPointer<QWidget> guard(context);
    const bool confirmed = co_await showConfirmDialog(context, title, options);
    if (!confirmed || !guard)
        co_return;
    // Nothing after this await uses the page, so guard needs no second check. A successful
    // deletion gives no message of its own.
    const BlockingJobResult result = co_await BlockingLoadingDialog::show(guard, job, jobName);
    if (!result)
        showToastError(QStringLiteral("删除失败"));
}

// Click handlers are plain callbacks and can't await, so the task of the pushed page is detached
// under a name. The page goes on the stack nearest to context, unlike the manager itself, which
// asks for the root stack.
void openPage(QWidget *context, PageBuilder builder, bool responsive)
{
    PeltoPageRouteOptions options;
    options.responsive = responsive;
    detachTask(pushPage(context, std::move(builder), options, PageStack::Nearest), QStringLiteral("category or tag page"));
}

// A name field of the create pages; its counter shows how much of the 24 is used.
Textarea *limitedNameField(const QString &label, const QString &text)
{
    // Both forms build their name field here, so this one constant limits tag names as well as
    // category names.
    Textarea::Options options;
    options.label = label;
    options.maxLength = CategoryCreateDialog::kMaxNameLength;
    auto *field = new Textarea(options);
    field->setText(text);
    return field;
}

// A store failure keeps the page open with the reason.
bool saved(const std::function<void()> &write)
{
    // The write runs synchronously and once, so callers may capture their locals by reference.
    // True is returned only when it came back normally; exceptions not derived from std::exception
    // pass through to the caller.
    try {
        write();
        return true;
    } catch (const std::exception &error) {
        showToastError(QStringLiteral("保存失败：") + failureText(error));
        return false;
    }
}

// A tile of fixed size that fills itself with the chosen colour and writes the colour's name on
// it. It only displays: the choice itself is kept by CategoryCreateDialog, which calls setEntry()
// again after each pick.
class ColorSwatch : public QWidget
{
public:
    explicit ColorSwatch(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(kSwatchSize); }
    void setEntry(const ChineseColor &entry)
    {
        m_entry = entry;
        // The name is painted rather than held in a label, so assistive tools learn it only
        // through this property.
        setAccessibleName(entry.name);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_entry.color);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        painter.setPen(theme.scheme.onPrimary);
        painter.setFont(theme.font(16, QFont::Bold));
        // The right edge moves in by 10 so the right-aligned name doesn't touch the border: at a
        // width of 130 the text ends at 120.
        painter.drawText(rect().adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, m_entry.name);
    }

private:
    ChineseColor m_entry;
};

// The header of the colour section: a tap folds the grid open or shut.
class SectionHeader : public QAbstractButton
{
public:
    SectionHeader(const QString &title, QWidget *swatch, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        // The label and the swatch don't handle mouse presses, so these propagate to the button
        // and a tap on either child counts as a click on the header.
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        auto *label = new QLabel(title);
        const AppTheme &theme = currentTheme();
        label->setFont(theme.font(15, QFont::DemiBold));
        followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.scheme.onSurface); });
        row->addWidget(label, 1);
        row->addWidget(swatch);
        // This text is never painted, as the label already shows it; it gives the button itself a
        // text that accessibility and lookups can read.
        setText(title);
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is required. It stays empty
    // because the child widgets draw all there is to see.
    void paintEvent(QPaintEvent *) override {}
};
} // namespace

// The title is stored as the button's text, which paintEvent() reads back; the icon is kept as a
// single UTF-16 code unit.
BottomTab::BottomTab(char16_t icon, const QString &title, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
{
    setText(title);
    setCheckable(true);
    // Auto-exclusive buttons with the same parent act as a radio group: checking one unchecks the
    // other, and clicking the checked one leaves it checked.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    // Tabs grow sideways to share the width of the bar, while the height stays at what sizeHint()
    // returns.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BottomTab::sizeHint() const
{
    return QSize(120, kTabHeight);
}

void BottomTab::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const QColor ink = isChecked() ? theme.scheme.primary : withAlpha(theme.text.bodyMedium.color, kUnselectedTabAlpha);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    // The selected title uses a larger font, so its height has to be measured on each paint and
    // not once for both states.
    const QFont titleFont = isChecked() ? theme.font(kSelectedTabTitleSize, QFont::Bold) : theme.font(kTabTitleSize);
    const int titleHeight = QFontMetrics(titleFont).height();
    // Centres icon and title as one block. With a height of 52 and a title 24 high, top is (52 -
    // 20 - 24) / 2 = 4, so the icon covers 4 to 24 and the title 24 to 48.
    const int top = (height() - kTabIconSize - titleHeight) / 2;
    painter.setFont(IconFont::font(kTabIconSize));
    painter.drawText(QRect(0, top, width(), kTabIconSize), Qt::AlignCenter, IconFont::glyph(m_icon));
    painter.setFont(titleFont);
    painter.drawText(QRect(0, top + kTabIconSize, width(), titleHeight), Qt::AlignCenter, text());
}

// The options and the builder are named locals, so they live in the coroutine frame until the
// awaited push ends, even if pushPage() holds them by reference.
Task<> CategoryManagerPage::show(QWidget *context)
{
    const PeltoPageRouteOptions options;
    const PageBuilder builder = [](QWidget *) { return new CategoryManagerPage; };
    co_await pushPage(context, builder, options, PageStack::Root);
}

// The lists, the bar and the floating button are created before the first refresh(), which fills
// m_categoryRows and m_tagColumn and so needs both to exist.
CategoryManagerPage::CategoryManagerPage(QWidget *parent) : QWidget(parent)
{
    auto *help = new IconButton(Icons::kHelpOutline, QStringLiteral("操作说明"));
    m_help = help;
    connect(help, &QAbstractButton::clicked, this, [this] {
        BottomSheetOptions options;
        options.title = QStringLiteral("操作说明");
        // The sheet's builder captures nothing of the page, so its content can be built without
        // reading any page state. The task is detached because a click handler can't await it.
        detachTask(BottomSheetDialog::show(this, [](QWidget *) -> QWidget * {
            auto *body = new QWidget;
            auto *column = new QVBoxLayout(body);
            column->setContentsMargins(24, 8, 24, 24);
            column->setSpacing(10);
            for (const QString &line : {QStringLiteral("1. 点击对应的项目可以进行修改更新"), QStringLiteral("2. 点击项目右边的“-”号进行删除操作"),
                                        QStringLiteral("3. 【分类】页长按项目可以进行排序")}) {
                auto *label = new QLabel(line);
                label->setWordWrap(true);
                label->setFont(currentTheme().font(15));
                column->addWidget(label);
            }
            return body;
        }, options), QStringLiteral("manager help"));
    });

    // The indices are passed on unchanged. They fit the provider because refresh() lays the rows
    // out in the order of the provider's list.
    m_categoryRows = new ReorderableRows([](int oldIndex, int newIndex) { CategoryProvider::instance()->reorder(oldIndex, newIndex); });
    m_tagColumn = new QWidget;
    auto *tagLayout = new QVBoxLayout(m_tagColumn);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->setSpacing(0);
    m_lists = new QStackedWidget;
    // The order here has to match kCategoriesTab = 0 and kTagsTab = 1, and also the order of the
    // buttons in m_tabs, since one index is used for all three.
    m_lists->addWidget(listScroll(listBody(m_categoryRows)));
    m_lists->addWidget(listScroll(listBody(m_tagColumn)));

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomAppBar"));
    bar->setFixedHeight(kBottomBarHeight);
    // A plain child widget paints no background by itself; with this flag it is filled with the
    // palette's Window colour, which the callback below sets from the theme.
    bar->setAutoFillBackground(true);
    followTheme(bar, [bar](const AppTheme &now) {
        QPalette surface = bar->palette();
        surface.setColor(QPalette::Window, now.scheme.surface);
        bar->setPalette(surface);
    });
    bar->setGraphicsEffect(withUpSideShadow());
    auto *tabs = new QHBoxLayout(bar);
    // The height left over is split evenly: (68 - 52) / 2 = 8 above and 8 below the tabs.
    tabs->setContentsMargins(0, (kBottomBarHeight - kTabHeight) / 2, 0, (kBottomBarHeight - kTabHeight) / 2);
    tabs->setSpacing(0);
    m_tabs = {new BottomTab(Icons::kCategory, QStringLiteral("分类")), new BottomTab(Icons::kLabel, QStringLiteral("标签"))};
    for (int i = 0; i < m_tabs.size(); ++i) {
        tabs->addWidget(m_tabs.at(i));
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(m_tabs.at(i), &QAbstractButton::clicked, this, [this, i] { setCurrentTab(i); });
    }
    // setChecked() doesn't emit clicked, so setCurrentTab() isn't run from here. It would use
    // m_create, which is only created further down.
    m_tabs.first()->setChecked(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({QStringLiteral("分类标签管理"), help, nullptr, true}));
    column->addWidget(m_lists, 1);
    column->addWidget(bar);

    PrimaryButton::Options fab;
    fab.onPressed = [this] { openCreatePage(); };
    fab.backgroundColor = currentTheme().fabBackground;
    fab.foregroundColor = currentTheme().fabForeground;
    // The button is a child of the page but belongs to no layout, so it can float over the lists.
    // Its position comes from placeCreateButton() alone.
    m_create = new PrimaryButton(QStringLiteral("新建分类"), fab, this);
    // Raised above the list, as a floating button is.
    auto *raise = new QGraphicsDropShadowEffect(m_create);
    raise->setBlurRadius(10);
    raise->setOffset(0, 3);
    raise->setColor(withAlpha(currentTheme().bottomAppBarShadow, currentTheme().isDark() ? 200 : 90));
    m_create->setGraphicsEffect(raise);

    // Both providers lead to the same deferred rebuild, which renews the two lists together
    // whichever of them changed.
    connect(CategoryProvider::instance(), &ChangeNotifier::changed, this, &CategoryManagerPage::scheduleRefresh);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &CategoryManagerPage::scheduleRefresh);
    // Called directly and not through the timer, so the rows are there as soon as the constructor
    // returns.
    refresh();
}

// The stack holds the current tab; no separate field has to be kept in step with it.
int CategoryManagerPage::currentTab() const
{
    return m_lists->currentIndex();
}

// Index must be 0 or 1, as m_tabs.at() accepts nothing else. After a click the button is already
// checked and setChecked() changes nothing, but a call from code needs it to bring the bar in line
// with the stack.
void CategoryManagerPage::setCurrentTab(int index)
{
    m_lists->setCurrentIndex(index);
    m_tabs.at(index)->setChecked(true);
    // The new caption can change the button's size hint, so the text is set before the button is
    // placed again.
    m_create->setText(index == kTagsTab ? QStringLiteral("新建标签") : QStringLiteral("新建分类"));
    placeCreateButton();
}

// Looks at direct children only, which the tiles are. A tile given to deleteLater() stays a child
// until the event loop deletes it, so a call straight after refresh() still returns the old tiles
// too.
QList<ListTile *> CategoryManagerPage::tagRows() const
{
    return m_tagColumn->findChildren<ListTile *>(Qt::FindDirectChildrenOnly);
}

// The layout handles a resize before this handler runs, so m_lists already has its new geometry
// when the button is placed against it.
void CategoryManagerPage::resizeEvent(QResizeEvent *)
{
    placeCreateButton();
}

// Puts the button in the lower right corner of the list area, 16 from each edge. With a page width
// of 400, a list bottom of 599 and a button of 120 by 40, its corner lands at x = 400 - 120 - 16 =
// 264 and y = 599 - 40 - 16 = 543.
void CategoryManagerPage::placeCreateButton()
{
    const QSize size = m_create->sizeHint();
    const int bottom = m_lists->geometry().bottom();
    m_create->setGeometry(width() - size.width() - kCreateButtonMargin, bottom - size.height() - kCreateButtonMargin, size.width(),
                          size.height());
    // The button overlaps the lists, which are its siblings, so it has to stay on top of them to
    // be seen and clicked.
    m_create->raise();
}

// An empty optional opens a form in create mode; the rows pass their entry to the same classes to
// edit it. New entries use a responsive route and edits don't.
void CategoryManagerPage::openCreatePage()
{
    if (currentTab() == kTagsTab)
        openPage(this, [](QWidget *) { return new TagCreateDialog(std::nullopt); }, true);
    else
        openPage(this, [](QWidget *) { return new CategoryCreateDialog(std::nullopt); }, true);
}

// Makes one tile for either list. It is returned without a parent, so the caller has to hand it to
// a container that takes ownership.
ListTile *CategoryManagerPage::row(const QString &name, std::function<void()> onTap, std::function<void()> onRemove)
{
    auto *remove = new IconButton(Icons::kRemoveCircleOutline, QStringLiteral("删除"));
    followTheme(remove, [remove](const AppTheme &now) { remove->setColor(now.icon); });
    connect(remove, &QAbstractButton::clicked, this, [onRemove] { onRemove(); });
    ListTile::Options options;
    options.title = name;
    options.trailing = remove;
    options.onTap = std::move(onTap);
    return new ListTile(options);
}

// Merges a burst of change signals into one rebuild. With three signals in a row, the first sets
// the flag and starts the timer, and the other two return at once.
void CategoryManagerPage::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Never under the row whose press or drop caused the change.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change signalled during refresh() schedules
        // another one instead of being dropped.
        m_refreshPending = false;
        refresh();
    });
}

// Rebuilds both lists from scratch. Each row's callbacks hold a copy of its entry, so they work
// with the values of the last rebuild and not with references into a provider's list, which may
// change later.
void CategoryManagerPage::refresh()
{
    QList<QWidget *> categories;
    for (const Category &category : CategoryProvider::instance()->list()) {
        categories.append(row(
            category.name,
            [this, category] { openPage(this, [category](QWidget *) { return new CategoryCreateDialog(category); }, false); },
            [this, category] { detachTask(askToDeleteCategory(category), QStringLiteral("delete category")); }));
        // The uuid as object name lets a row be matched to its category, as two categories may
        // look alike by name.
        categories.last()->setObjectName(category.uuid);
    }
    m_categoryRows->setRows(categories);

    // tagRows() is evaluated once before the loop, so only tiles from the previous build are
    // dropped. deleteLater() keeps them alive until control is back in the event loop.
    for (ListTile *old : tagRows())
        old->deleteLater();
    // The cast holds because the constructor gave m_tagColumn a QVBoxLayout; another layout type
    // there would break this line.
    auto *tagLayout = static_cast<QVBoxLayout *>(m_tagColumn->layout());
    for (const Tag &tag : TagProvider::instance()->list()) {
        ListTile *tile = row(
            tag.name, [this, tag] { openPage(this, [tag](QWidget *) { return new TagCreateDialog(tag); }, false); },
            [this, tag] { detachTask(askToDeleteTag(tag), QStringLiteral("delete tag")); });
        tile->setObjectName(tag.uuid);
        // Being a direct child of m_tagColumn is what lets tagRows() find the tile, now and at the
        // next rebuild.
        tile->setParent(m_tagColumn);
        tagLayout->addWidget(tile);
    }
}

// The category comes by value because the coroutine outlives the click that started it. The name
// and the count in the question date from the last rebuild of the rows.
Task<> CategoryManagerPage::askToDeleteCategory(Category category)
{
    const QString content = QStringLiteral("您确定要删出分类“") + category.name + QStringLiteral("”吗？\n共有 ") +
                            QString::number(category.count) +
                            QStringLiteral(" 条收藏关联该分类，删除后，这些收藏记录仍在，但是分类属性中将不再有该分类。");
    const QString uuid = category.uuid;
    // The job captures only the uuid, so it needs neither the page nor the rest of the category
    // when it runs.
    const BlockingLoadingDialog::Job job = [uuid](QWidget *) { return removeCategoryJob(uuid); };
    const QString title = QStringLiteral("删除确认");
    const QString name = QStringLiteral("CategoryDelete");
    co_await runDeletion(this, title, content, job, name);
}

// Works as askToDeleteCategory() does, but the question gives no number of linked articles.
Task<> CategoryManagerPage::askToDeleteTag(Tag tag)
{
    const QString content = QStringLiteral("您确定要删出标签“") + tag.name +
                            QStringLiteral("”吗？\n删除后，这些收藏记录仍在，但是标签属性中将不再有该标签。");
    const QString uuid = tag.uuid;
    const BlockingLoadingDialog::Job job = [uuid](QWidget *) { return removeTagJob(uuid); };
    const QString title = QStringLiteral("删除确认");
    const QString name = QStringLiteral("TagDelete");
    co_await runDeletion(this, title, content, job, name);
}

// Without a category the page creates one, with one it edits it. The initialisers read m_category
// and not the parameter, which has been moved from by then; this works because m_category is
// declared before m_color. A new category gets a default colour picked from the current time.
CategoryCreateDialog::CategoryCreateDialog(std::optional<Category> category, QWidget *parent)
    : QWidget(parent), m_category(std::move(category)),
      m_color(m_category ? ChineseColor::fromExistValue(quint32(m_category->color)) : ChineseColor::defaultAt(Clock::nowMs()))
{
    auto *confirm = confirmIcon();
    m_confirm = confirm;
    connect(confirm, &QAbstractButton::clicked, this, &CategoryCreateDialog::confirm);

    m_name = limitedNameField(QStringLiteral("分类名称"), m_category ? m_category->name : QString());
    auto *swatch = new ColorSwatch;
    m_swatch = swatch;
    swatch->setEntry(m_color);
    auto *header = new SectionHeader(QStringLiteral("分类颜色"), swatch);
    m_grid = new ColorGrid([this](const ChineseColor &entry) { choose(entry); });
    QScrollArea *gridScroll = seeThroughScrollArea(m_grid);
    gridScroll->setFixedHeight(kColorGridHeight);
    m_gridBox = gridScroll;
    // The grid starts folded. hide() is explicit, which is the state isHidden() reports in the
    // header's handler below.
    m_gridBox->hide();
    // isHidden() tells whether the box itself was hidden, while isVisible() would also be false
    // whenever a parent isn't shown.
    connect(header, &QAbstractButton::clicked, this, [this] { setColorSectionExpanded(m_gridBox->isHidden()); });

    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(kFormPadding);
    form->addWidget(fieldPadding(m_name));
    form->addWidget(header);
    form->addWidget(m_gridBox);
    form->addStretch();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({m_category ? QStringLiteral("修改分类") : QStringLiteral("新建分类"), confirm, nullptr, true}));
    column->addWidget(body, 1);
}

void CategoryCreateDialog::setColorSectionExpanded(bool expanded)
{
    m_gridBox->setVisible(expanded);
}

// Changes only the choice held by the page and its preview; the store learns of it in confirm().
void CategoryCreateDialog::choose(const ChineseColor &color)
{
    m_color = color;
    // The member is a plain QWidget because ColorSwatch is local to this source file. The cast
    // holds since the constructor assigns nothing else to it.
    static_cast<ColorSwatch *>(m_swatch)->setEntry(color);
}

void CategoryCreateDialog::confirm()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        showToastError(QStringLiteral("请填写分类名称"));
        return;
    }
    // The lambda may capture by reference as saved() runs it before returning. An edit goes by the
    // uuid the page was opened with, so a changed name still reaches the same category.
    const bool ok = saved([&] {
        if (m_category)
            CategoryProvider::instance()->update(m_category->uuid, name, m_color.color);
        else
            CategoryProvider::instance()->create(name, m_color.color);
    });
    // After a failed write the page stays, with the typed name and chosen colour intact for
    // another try.
    if (ok)
        popRoute(this);
}

// The parameter is moved into m_tag, so the rest of the constructor has to read the member to tell
// editing from creating.
TagCreateDialog::TagCreateDialog(std::optional<Tag> tag, QWidget *parent) : QWidget(parent), m_tag(std::move(tag))
{
    auto *confirm = confirmIcon();
    m_confirm = confirm;
    connect(confirm, &QAbstractButton::clicked, this, &TagCreateDialog::confirm);
    m_name = limitedNameField(QStringLiteral("标签名称"), m_tag ? m_tag->name : QString());

    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(kFormPadding);
    form->addWidget(fieldPadding(m_name));
    form->addStretch();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({m_tag ? QStringLiteral("修改标签") : QStringLiteral("新建标签"), confirm, nullptr, true}));
    column->addWidget(body, 1);
}

// Follows CategoryCreateDialog::confirm() without a colour: an empty name stops early, a failed
// write keeps the page, and only success pops it.
void TagCreateDialog::confirm()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        showToastError(QStringLiteral("请填写标签名称"));
        return;
    }
    const bool ok = saved([&] {
        if (m_tag)
            TagProvider::instance()->update(m_tag->uuid, name);
        else
            TagProvider::instance()->create(name);
    });
    if (ok)
        popRoute(this);
}
