#pragma once

#include "model/category.h"
#include "model/tag.h"
#include "util/task.h"

#include <QWidget>

class PrimaryOutlineButton;
class QLineEdit;
class QTabBar;
class IconButton;

// What the two selection sheets share: the tabs "分类" and "标签", the field that both filters
// the selected tab's items and names a new one, and the creation of that item in place. The
// host builds its pages and hears of every change of the field's text and of each creation.
class CategoryTagFilterMixin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCategoriesTab = 0;
    static constexpr int kTagsTab = 1;

    QTabBar *tabBar() const { return m_tabs; }
    QLineEdit *filterField() const { return m_field; }
    PrimaryOutlineButton *createButton() const { return m_create; }
    IconButton *clearButton() const { return m_clear; }
    int currentTabIndex() const;

    bool categoryFilter(const Category &category) const;
    bool tagFilter(const Tag &tag) const;

    // Creates an item of the selected tab's kind named by the field's trimmed text, unless
    // that is empty or taken; a category asks for its colour first.
    Task<> createItem();

protected:
    explicit CategoryTagFilterMixin(QWidget *parent = nullptr);

    QTabBar *buildTabBar();
    QWidget *buildFilter();

    // Started, not awaited, once the item exists.
    virtual Task<> onCategoryCreated(Category category) = 0;
    virtual Task<> onTagCreated(Tag tag) = 0;
    // The field's text or the selected tab changed: the host redraws its pages.
    virtual void filterChanged() = 0;

private:
    bool selectedTabHasName(const QString &name) const;
    QString selectedTabName() const;
    void refreshFilterRow();

    QTabBar *m_tabs = nullptr;
    QLineEdit *m_field = nullptr;
    IconButton *m_clear = nullptr;
    PrimaryOutlineButton *m_create = nullptr;
};
