/*
 * Builds the sheet that picks a sort column and direction for one list section and hands the
 * choice to that section's store. open creates the sheet over the list shown at that moment, the
 * arrows call apply, and apply starts the resort and closes the sheet. It also closes when the
 * application state reports another resortable list. Both ways out go through m_closed, so one
 * sheet pops the navigator at most once.
 */
#include "main/article_list_sorting.h"

#include "store/lists/app_state_controller.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/modal_top_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *arrowButton(char16_t glyph, bool active, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(IconFont::glyph(glyph), parent);
    button->setObjectName(name);
    button->setFont(IconFont::font(20));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    followTheme(button, [button, active](const AppTheme &now) {
        const QColor colour = active ? now.scheme.primary : withAlpha(now.scheme.primary, 110);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(cssColor(colour)));
    });
    return button;
}

} // namespace

ArticleListSorting::ArticleListSorting(ArticleStore *section, std::shared_ptr<ArticleStore> shown, QWidget *parent)
    : QWidget(parent), m_section(section), m_shown(std::move(shown))
{
    setObjectName(QStringLiteral("articleListSorting"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    followTheme(this, [this](const AppTheme &theme) {
        setStyleSheet(QStringLiteral("QWidget#articleListSorting { background: %1; } QLabel { color: %2; }")
                          .arg(cssColor(theme.sheetBackground.isValid() ? theme.sheetBackground : theme.scheme.surface),
                               cssColor(theme.scheme.onSurface)));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(QStringLiteral("排序"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    const auto &columns = m_section->supportedSortOptions().list();
    for (int column = 0; column < columns.size(); ++column) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(rowText(*m_section, column), this), 1);
        // The highlight is worked out once, while the sheet is built. At most one arrow of a row
        // is active, and choosing an arrow closes the sheet instead of recolouring it.
        const bool current = columns.at(column).isSame(m_section->sortIndicator());
        const QString key = columns.at(column).column();
        QPushButton *down = arrowButton(Icons::kArrowDownward, current && m_section->descending(), QStringLiteral("sortDown:") + key, this);
        QPushButton *up = arrowButton(Icons::kArrowUpward, current && !m_section->descending(), QStringLiteral("sortUp:") + key, this);
        connect(down, &QPushButton::clicked, this, [this, column] { apply(column, true); });
        connect(up, &QPushButton::clicked, this, [this, column] { apply(column, false); });
        row->addWidget(down);
        row->addWidget(up);
        layout->addLayout(row);
    }
    connect(AppStateController::instance(), &AppStateController::changed, this, &ArticleListSorting::closeWhenListChanged);
}

void ArticleListSorting::open(QWidget *context, ArticleStore *section)
{
    if (!section)
        return;
    auto *sheet = new ArticleListSorting(section, AppStateController::instance()->articleStoreShared());
    detachTask(showModalTopSheet(context, sheet), QStringLiteral("sort sheet"));
}

QString ArticleListSorting::rowText(const ArticleStore &store, int column)
{
    // The column is an index into supportedSortOptions and must lie within it. With the label 时间,
    // the current column sorted downwards reads 按时间，降序 and a column not in use reads 按时间.
    const auto &indicator = store.supportedSortOptions().list().at(column);
    QString text = QStringLiteral("按") + indicator.label();
    if (indicator.isSame(store.sortIndicator()))
        text += store.descending() ? QStringLiteral("，降序") : QStringLiteral("，升序");
    return text;
}

void ArticleListSorting::apply(int column, bool descending)
{
    // A second click that arrives while the sheet is on its way out must not start another resort.
    if (m_closed)
        return;
    const auto indicator = m_section->supportedSortOptions().list().at(column);
    detachTask(m_section->resort(indicator, descending), QStringLiteral("resort the list"));
    close();
}

// An article opening changes the application state too; only another list closes the sheet.
void ArticleListSorting::closeWhenListChanged()
{
    // The comparison is by address. m_shown keeps the opening list alive, so a later list cannot
    // turn up at the same address and pass for it.
    if (AppStateController::instance()->resortableList() != m_shown.get())
        close();
}

void ArticleListSorting::close()
{
    if (m_closed)
        return;
    // Set before the pop, so that a call to close or apply made during it returns at once.
    m_closed = true;
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
}
