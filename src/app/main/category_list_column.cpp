/*
 * Builds the left column: a header bar of fixed height that is handed to the menu, which lays it
 * out above its own filter bar and entries. The column's own layout therefore holds the menu
 * alone. Colours come from one style sheet, set at construction and again on a theme change.
 */
#include "main/category_list_column.h"

#include "main/category_list_menu.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

CategoryListColumn::CategoryListColumn(QWidget *parent)
    : QWidget(parent), m_header(new QWidget()), m_headerLayout(new QVBoxLayout(m_header)), m_menu(new CategoryListMenu(m_header, this))
{
    setObjectName(QStringLiteral("categoryMenuColumn"));
    setAttribute(Qt::WA_StyledBackground);
    m_header->setObjectName(QStringLiteral("categoryMenuHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    // A desktop window has no inset at its top, so the bar is its height alone.
    m_header->setFixedHeight(kHeaderHeight);
    // The bottom pixel stays free of the tool bar, so the header's 1px border remains visible.
    m_headerLayout->setContentsMargins(0, 0, 0, 1);
    m_headerLayout->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &CategoryListColumn::applyTheme);
    applyTheme();
}

void CategoryListColumn::setHeaderBar(QWidget *toolBar)
{
    // takeAt gives null once the layout is empty. Deleting an item does not delete its widget, so
    // both go.
    while (QLayoutItem *item = m_headerLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (toolBar)
        m_headerLayout->addWidget(toolBar);
}

void CategoryListColumn::applyTheme()
{
    // The scroll area and its content are named inside the menu; the rules reach them because
    // style sheets apply to descendants.
    const AppTheme &theme = currentTheme();
    setStyleSheet(QStringLiteral("QWidget#categoryMenuColumn { background: %1; }"
                                 "QWidget#categoryMenuHeader { background: %1; border-bottom: 1px solid %2; }"
                                 "QScrollArea#categoryListScroll, QWidget#categoryListContent { background: %1; }")
                      .arg(cssColor(theme.scheme.surface), cssColor(theme.divider)));
}
