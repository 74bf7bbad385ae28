/*
 * Builds the tab bar and the filter row of the selection sheets, and creates a category or tag
 * from the field's text. Switching tabs and editing the text both run refreshFilterRow() and then
 * the host's filterChanged(); a change in either provider refreshes the row alone. The "新建" button
 * and the Return key both end in createItem(), which decides for itself whether the name may be
 * used. The selected tab picks the provider, the wording and the kind of item throughout, so these
 * methods ask currentTabIndex() instead of keeping a kind of their own.
 */
#include "pages/categories/category_tag_filter.h"

#include "model/label_filter.h"
#include "notices/toast.h"
#include "pages/categories/category_color_page.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/primary_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabBar>

namespace {
constexpr qreal kFieldTextSize = 14;
constexpr int kFieldHeight = 40;
constexpr int kFieldRadius = 8;
constexpr int kFieldFillAlpha = 18;
constexpr QMargins kRowMargins{12, 8, 12, 8};

// The filled box the field sits in.
class FilledBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(currentTheme().scheme.onSurface, kFieldFillAlpha));
        painter.drawRoundedRect(QRectF(rect()), kFieldRadius, kFieldRadius);
    }
};
} // namespace

CategoryTagFilterMixin::CategoryTagFilterMixin(QWidget *parent) : QWidget(parent)
{
}

// Until buildTabBar() has run there is no bar, and the categories tab counts as selected.
int CategoryTagFilterMixin::currentTabIndex() const
{
    return m_tabs ? m_tabs->currentIndex() : kCategoriesTab;
}

bool CategoryTagFilterMixin::categoryFilter(const Category &category) const
{
    // Before buildFilter() has made the field, the match is asked with an empty text instead of
    // reading a null pointer.
    return LabelFilter::matches(m_field ? m_field->text() : QString(), category.name);
}

bool CategoryTagFilterMixin::tagFilter(const Tag &tag) const
{
    return LabelFilter::matches(m_field ? m_field->text() : QString(), tag.name);
}

// Only the selected tab's provider is asked, so a tag may bear the name of a category and the
// other way round.
bool CategoryTagFilterMixin::selectedTabHasName(const QString &name) const
{
    return currentTabIndex() == kTagsTab ? TagProvider::instance()->hasSameNameItem(name)
                                         : CategoryProvider::instance()->hasSameNameItem(name);
}

QString CategoryTagFilterMixin::selectedTabName() const
{
    return currentTabIndex() == kTagsTab ? QStringLiteral("标签") : QStringLiteral("分类");
}

QTabBar *CategoryTagFilterMixin::buildTabBar()
{
    const AppTheme &theme = currentTheme();
    m_tabs = new QTabBar;
    // The order of these two calls must agree with kCategoriesTab (0) and kTagsTab (1), which are
    // compared with the bar's index.
    m_tabs->addTab(QStringLiteral("分类"));
    m_tabs->addTab(QStringLiteral("标签"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(theme.font(15, QFont::DemiBold));
    // Both uses of %2 take the primary colour. The unselected tab keeps a transparent border of
    // the same 2 pixels, so its text does not shift when it is selected.
    followTheme(m_tabs, [tabs = m_tabs](const AppTheme &now) {
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px; color: %1; border-bottom: 2px solid transparent; }"
                                           "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }")
                                .arg(cssColor(now.scheme.onSurfaceVariant), cssColor(now.scheme.primary)));
    });
    // Connected after the tabs are added: the first added tab becomes current and emits
    // currentChanged, which would call the host's filterChanged() while it is still building.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        refreshFilterRow();
        filterChanged();
    });
    return m_tabs;
}

QWidget *CategoryTagFilterMixin::buildFilter()
{
    const AppTheme &theme = currentTheme();
    // The row is made without a parent, so the caller has to place it in a layout or widget that
    // takes it over.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kRowMargins);
    layout->setSpacing(8);

    auto *box = new FilledBox;
    box->setFixedHeight(kFieldHeight);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 0, 0, 0);
    boxLayout->setSpacing(6);
    auto *search = new QLabel(IconFont::glyph(Icons::kSearch));
    search->setFont(IconFont::font(20));
    followTheme(search, [search](const AppTheme &now) { setTextColor(search, now.scheme.onSurfaceVariant); });
    boxLayout->addWidget(search);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setFont(theme.font(kFieldTextSize));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    boxLayout->addWidget(m_field, 1);
    m_clear = new IconButton(Icons::kClear);
    m_clear->setIconSize(18);
    m_clear->setFixedSize(36, 36);
    boxLayout->addWidget(m_clear);
    layout->addWidget(box, 1);

    // The text is empty here because refreshFilterRow() sets it to suit the selected tab.
    m_create = new PrimaryOutlineButton(QString(), [this] { detachTask(createItem(), QStringLiteral("create category or tag")); });
    layout->addWidget(m_create);

    // Clearing emits textChanged, so the clear button takes the same path as typing and needs no
    // refresh of its own.
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        refreshFilterRow();
        filterChanged();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Return starts the creation only when submitCreates() agrees, judged by the text and the
        // names of the selected tab.
        if (LabelFilter::submitCreates(m_field->text(), [this](const QString &name) { return selectedTabHasName(name); }))
            detachTask(createItem(), QStringLiteral("create category or tag"));
    });
    // A created item takes the button away: its name exists now.
    connect(CategoryProvider::instance(), &ChangeNotifier::changed, this, &CategoryTagFilterMixin::refreshFilterRow);
    connect(TagProvider::instance(), &ChangeNotifier::changed, this, &CategoryTagFilterMixin::refreshFilterRow);
    // No signal has come yet, so this first call sets the placeholder and the button's text and
    // hides the clear button while the field is empty.
    refreshFilterRow();
    return row;
}

void CategoryTagFilterMixin::refreshFilterRow()
{
    // A tab change can come before buildFilter(). The clear and create buttons are made in the
    // same method as the field, so this one check covers all three.
    if (!m_field)
        return;
    const QString text = m_field->text();
    m_field->setPlaceholderText(QStringLiteral("点此搜索或新建") + selectedTabName());
    // The raw text counts here: a field holding only blanks still shows the clear button, though
    // createItem() would trim it to nothing.
    m_clear->setVisible(!text.isEmpty());
    m_create->setText(QStringLiteral("新建") + selectedTabName());
    m_create->setVisible(LabelFilter::offersCreate(text, [this](const QString &name) { return selectedTabHasName(name); }));
}

Task<> CategoryTagFilterMixin::createItem()
{
    const bool tags = currentTabIndex() == kTagsTab;
    // Copied before the colour page opens, so typing in the field meanwhile does not change the
    // name that is created.
    const QString name = m_field->text().trimmed();
    const LabelFilter::CreateStep step = LabelFilter::createStep(name, [this](const QString &n) { return selectedTabHasName(n); });
    if (step == LabelFilter::CreateStep::Nothing)
        co_return;
    if (step == LabelFilter::CreateStep::AlreadyExists) {
        showToastInfo(tags ? QStringLiteral("已存在同名标签") : QStringLiteral("已存在同名分类"));
        co_return;
    }
    if (tags) {
        const Tag tag = TagProvider::instance()->create(name);
        // Detached, so the toast does not wait for what the host does with the new tag.
        detachTask(onTagCreated(tag), QStringLiteral("apply created tag"));
        showToastSucceed(QStringLiteral("已创建标签「") + name + QStringLiteral("」"));
        co_return;
    }
    // The sheet may be destroyed while the colour page is open. After the wait only self tells
    // whether it still exists; the name is a local of the coroutine and outlives it. Leaving
    // without a colour creates nothing.
    const QPointer<CategoryTagFilterMixin> self(this);
    const std::optional<QColor> color = co_await CategoryColorPage::pick(this);
    if (!self || !color)
        co_return;
    const Category category = CategoryProvider::instance()->create(name, *color);
    detachTask(self->onCategoryCreated(category), QStringLiteral("apply created category"));
    showToastSucceed(QStringLiteral("已创建分类「") + name + QStringLiteral("」"));
}
