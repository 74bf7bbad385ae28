#pragma once

#include "ui/controls/hover_aware.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QVBoxLayout;
struct AppTheme;

// One choice of a menu; the menu completes with its value.
struct MenuEntry
{
    QString label;
    QVariant value;
    bool selected = false;
    bool destructive = false; // its label in red
};

// A row of the pop-up and bottom menus: the label in the list text colour, 48 high with 16 at
// the sides, a faint band under the pointer and a check mark at the end of the selected one.
class MenuRow : public HoverButton
{
public:
    MenuRow(const MenuEntry &entry, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_destructive;
};

// A row per entry, added to column; pressing one closes the route it is shown in with the
// entry's value.
void addMenuRows(QVBoxLayout *column, const QList<MenuEntry> &entries);

// The plain panel under a menu, filled with the colour the menu takes from the theme.
class MenuPanel : public QWidget
{
public:
    using Fill = QColor (*)(const AppTheme &theme);
    explicit MenuPanel(Fill fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Fill m_fill;
};
