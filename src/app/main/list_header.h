#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QPainter;

// The header row over a list's items: an optional icon, an optional title and the trailing
// controls. Lists paint it with their rows, so it is a description that knows its geometry
// and draws itself; the list hit-tests the controls with actionRects.
class ListHeader
{
public:
    struct Action {
        char16_t icon = 0;
        QString label; // empty: the icon alone
        int iconSize = 20;
    };

    static constexpr int kPadding = 8;
    static constexpr int kIconSize = 18;
    static constexpr int kIconGap = 8;
    static constexpr int kActionGap = 4;
    static constexpr int kTitleRaise = 3;

    ListHeader(char16_t icon, QString title, QList<Action> actions);

    // Where the icon, the title and each action lie in a header row's rectangle.
    QRect iconRect(const QRect &row) const;
    QRect titleRect(const QRect &row) const;
    QList<QRect> actionRects(const QRect &row) const;
    // The label an action shows; empty for an icon alone.
    QString actionLabel(qsizetype index) const { return m_actions.value(index).label; }
    const QList<Action> &actions() const { return m_actions; }

    void paint(QPainter *painter, const QRect &row) const;

private:
    static int actionWidth(const Action &action);

    char16_t m_icon;
    QString m_title;
    QList<Action> m_actions;
};
