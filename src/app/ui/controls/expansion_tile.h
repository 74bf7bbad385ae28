#pragma once

#include <QList>
#include <QWidget>

class ListTile;
class QLabel;

// A titled group that shows its rows only while expanded; a tap on the title row opens or
// closes it. It starts closed.
class ExpansionTile : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        char16_t leadingIcon = 0; // 0: none
        QString title;
        qreal titleSize = 16;
    };

    ExpansionTile(Options options, const QList<QWidget *> &children, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    ListTile *header() const { return m_header; }
    QWidget *body() const { return m_body; }

private:
    void applyTheme();

    bool m_expanded = false;
    ListTile *m_header;
    QLabel *m_arrow;
    QWidget *m_body;
};
