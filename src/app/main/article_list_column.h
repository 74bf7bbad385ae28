#pragma once

#include "util/change_notifier.h"

#include <QPointer>
#include <QWidget>

class ArticleLinkRoad;
class ArticleListView;
class TagFilterSlot;
namespace ArticleList {
class ToolBar;
}
class ChangeNotifier;
class MarkNoteListView;
class Navigator;
class QLabel;
class QListWidget;
class QStackedWidget;
class SearchResultView;

// The middle column: its toolbar, the tag filter slot and the list that the application state
// chooses (a search result, the mark notes or the current article store). It has a navigator
// of its own, so that pages opened inside it stay inside it.
class ArticleListColumn : public QWidget
{
    Q_OBJECT
public:
    explicit ArticleListColumn(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }
    ArticleListView *articleListView() const { return m_articles; }
    ArticleList::ToolBar *toolBar() const { return m_toolBar; }
    TagFilterSlot *tagFilterSlot() const { return m_tagFilter; }
    MarkNoteListView *markNoteListView() const { return m_markNotes; }
    SearchResultView *searchResultView() const { return m_searchResults; }
    // Taps on rows without content extract them on this road.
    void setLinkRoad(ArticleLinkRoad *road);
    // The page the list slot shows now: "loading", "notStarted", "empty" or "list".
    QString shownState() const;

private:
    void follow();
    void rebuild();
    void showRows(const QStringList &rows, const QString &countLine);
    void applyTheme();

    Navigator *m_navigator;
    ArticleList::ToolBar *m_toolBar;
    TagFilterSlot *m_tagFilter;
    QStackedWidget *m_slot;
    QWidget *m_loading;
    QWidget *m_notStarted;
    QWidget *m_empty;
    QListWidget *m_list;
    ArticleListView *m_articles;
    MarkNoteListView *m_markNotes;
    SearchResultView *m_searchResults;
    QPointer<ChangeNotifier> m_source;
};
