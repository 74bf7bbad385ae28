#pragma once

#include <QWidget>

class CategoryListMenu;
class QVBoxLayout;

// The left column: a header bar of 56 pixels over the list menu. The bar's content (the
// column's tool bar) is handed in; until then the bar stays empty.
class CategoryListColumn : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 56;

    explicit CategoryListColumn(QWidget *parent = nullptr);

    CategoryListMenu *menu() const { return m_menu; }
    QWidget *headerBar() const { return m_header; }
    // Puts the tool bar into the header, replacing (and deleting) what was there.
    void setHeaderBar(QWidget *toolBar);

private:
    void applyTheme();

    QWidget *m_header;
    QVBoxLayout *m_headerLayout;
    CategoryListMenu *m_menu;
};
