#pragma once

#include "store/lists/article_store.h"

#include <QWidget>

#include <memory>

class QPushButton;

// The sort sheet of one list section: a row per sort column with a descending and an
// ascending button. It closes once the column shows another list than the one it was opened
// on; the read-later section's sheet compares the list it belongs to, not its own part.
class ArticleListSorting : public QWidget
{
    Q_OBJECT
public:
    // section: the store of the section (the read-later part or the list itself); shown: the
    // list the column shows, which keeps the section alive while the sheet is open.
    ArticleListSorting(ArticleStore *section, std::shared_ptr<ArticleStore> shown, QWidget *parent = nullptr);

    static void open(QWidget *context, ArticleStore *section);
    // "按" + label, with "，降序" or "，升序" on the current column.
    static QString rowText(const ArticleStore &store, int column);

private:
    void apply(int column, bool descending);
    void closeWhenListChanged();
    void close();

    ArticleStore *m_section;
    std::shared_ptr<ArticleStore> m_shown;
    bool m_closed = false;
};
