#pragma once

#include <QListView>
#include <QPointer>
#include <QWidget>

class ArticleSearchDelegates;
class MarkNoteSearchDelegates;
class QLabel;
class SearchResultDelegates;
class SearchResultModel;

// The rows of a search result in the article column: "共 N 条搜索结果" above the found
// articles (highlighted title, snippet, date, categories) or mark notes (article title,
// highlighted text and note). Rows are painted from the result's cached parts, so a result of
// any length shows at once.
class SearchResultView : public QWidget
{
    Q_OBJECT
public:
    explicit SearchResultView(QWidget *parent = nullptr);

    // Only the result types of the search page have rows of their own.
    static bool canShow(SearchResultDelegates *result);
    void show(SearchResultDelegates *result);
    QListView *listView() const { return m_list; }
    int rowCount() const;
    // As a click on the row does.
    void tapRow(int row);

private:
    void applyTheme();
    void updateCount();

    QLabel *m_count;
    QListView *m_list;
    SearchResultModel *m_model;
    QPointer<SearchResultDelegates> m_result;
};
