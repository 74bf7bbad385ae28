#pragma once

#include "model/category.h"
#include "model/chinese_color.h"
#include "model/tag.h"
#include "util/task.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

class ColorGrid;
class ListTile;
class PrimaryButton;
class QStackedWidget;
class ReorderableRows;
class Textarea;

// One tab of the bar at the bottom of the manager: its icon above its title.
class BottomTab : public QAbstractButton
{
    Q_OBJECT
public:
    BottomTab(char16_t icon, const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
};

// "分类标签管理": the categories (in the user's order, reordered by a long press and a drag)
// and the tags (in the tag store's order), each created, renamed and deleted here. The page
// writes nothing itself: every change goes through the stores, and it redraws when they
// notify.
class CategoryManagerPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCategoriesTab = 0;
    static constexpr int kTagsTab = 1;

    // Pushed on the window's outermost page stack; completes when it is closed.
    static Task<> show(QWidget *context);
    using QWidget::show;

    explicit CategoryManagerPage(QWidget *parent = nullptr);

    int currentTab() const;
    void setCurrentTab(int index);
    PrimaryButton *createButton() const { return m_create; }
    ReorderableRows *categoryRows() const { return m_categoryRows; }
    QList<ListTile *> tagRows() const;
    QAbstractButton *helpButton() const { return m_help; }

    Task<> askToDeleteCategory(Category category);
    Task<> askToDeleteTag(Tag tag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void placeCreateButton();
    void openCreatePage();
    ListTile *row(const QString &name, std::function<void()> onTap, std::function<void()> onRemove);

    QStackedWidget *m_lists;
    ReorderableRows *m_categoryRows;
    QWidget *m_tagColumn;
    PrimaryButton *m_create;
    QList<BottomTab *> m_tabs;
    QAbstractButton *m_help;
    bool m_refreshPending = false;
};

// "新建分类" / "修改分类": the name (at most 24 characters) and the colour, picked from the
// palette in a section that folds open.
class CategoryCreateDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 24;

    explicit CategoryCreateDialog(std::optional<Category> category, QWidget *parent = nullptr);

    Textarea *nameField() const { return m_name; }
    const ChineseColor &chosenColor() const { return m_color; }
    ColorGrid *colorGrid() const { return m_grid; }
    QWidget *colorSection() const { return m_gridBox; }
    void setColorSectionExpanded(bool expanded);
    QAbstractButton *confirmButton() const { return m_confirm; }
    // The confirm button: an empty name keeps the page with a message.
    void confirm();

private:
    void choose(const ChineseColor &color);

    std::optional<Category> m_category;
    ChineseColor m_color;
    Textarea *m_name;
    QWidget *m_swatch;
    ColorGrid *m_grid;
    QWidget *m_gridBox;
    QAbstractButton *m_confirm;
};

// "新建标签" / "修改标签": the name, at most 24 characters.
class TagCreateDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 24;

    explicit TagCreateDialog(std::optional<Tag> tag, QWidget *parent = nullptr);

    Textarea *nameField() const { return m_name; }
    QAbstractButton *confirmButton() const { return m_confirm; }
    void confirm();

private:
    std::optional<Tag> m_tag;
    Textarea *m_name;
    QAbstractButton *m_confirm;
};
