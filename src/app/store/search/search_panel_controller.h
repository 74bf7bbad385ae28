#pragma once

#include "store/search/search_options.h"
#include "util/change_notifier.h"
#include "util/task.h"

#include <QString>

#include <functional>
#include <memory>

class ArticleSearchDelegates;
class MarkNoteSearchDelegates;

// The choices of the search page (what, where, which categories and tags) and the one entry
// that runs a search: it records the query, publishes a pending result at once and lets the
// worker fill it.
class SearchPanelController : public ChangeNotifier
{
    Q_OBJECT
public:
    explicit SearchPanelController(QObject *parent = nullptr);

    SearchOptionsController *options() const { return m_options; }
    CategoryFilterController *categoryFilter() const { return m_categoryFilter; }
    TagFilterController *tagFilter() const { return m_tagFilter; }

    // Puts a text into the page's query field (the history chips).
    void setQueryTextSetter(std::function<void(QString)> setter) { m_setQueryText = std::move(setter); }
    void setQueryText(const QString &text) const;

    // The query comes trimmed. False when nothing was done (no query and no filter, or a query
    // of articles that does not compile), true once a result is shown.
    bool startSearch(const QString &query, std::function<void(QString)> onMarkNoteDeleted = {});

private:
    static Task<> fillArticles(std::shared_ptr<ArticleSearchDelegates> result, QString databasePath, int recycleState,
                               QString query, int fields, QStringList categories, ArrayMatch categoryMode, bool noCategory,
                               QStringList tags, ArrayMatch tagMode, bool noTag);
    static Task<> fillMarkNotes(std::shared_ptr<MarkNoteSearchDelegates> result, QString databasePath, QString query,
                                QStringList categories, ArrayMatch categoryMode, bool noCategory, QStringList tags,
                                ArrayMatch tagMode, bool noTag);

    SearchOptionsController *m_options;
    CategoryFilterController *m_categoryFilter;
    TagFilterController *m_tagFilter;
    std::function<void(QString)> m_setQueryText;
};
