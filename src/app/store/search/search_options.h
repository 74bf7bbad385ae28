#pragma once

#include "model/array_match.h"
#include "store/lists/article_search_result.h"
#include "util/change_notifier.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a search looks through.
enum class SearchType { Article, MarkNote, RecycleBin };

QString searchTypeText(SearchType type);   // "SearchType.Article"
QString arrayMatchText(ArrayMatch match);  // "ArrayMatch.Any"

// What to search and in which fields (SearchFields bits). Every setter notifies, also when the
// value stays.
class SearchOptionsController : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    SearchType searchType() const { return m_searchType; }
    void setSearchType(SearchType type);
    int fields() const { return m_fields; }
    void setFields(int fields);
    bool searchTitle() const { return m_fields & SearchFields::kTitle; }
    bool searchSummary() const { return m_fields & SearchFields::kSummary; }
    bool searchContent() const { return m_fields & SearchFields::kContent; }
    void setSearchTitle(bool on) { setField(SearchFields::kTitle, on); }
    void setSearchSummary(bool on) { setField(SearchFields::kSummary, on); }
    void setSearchContent(bool on) { setField(SearchFields::kContent, on); }

    QString toString() const;

private:
    void setField(int bit, bool on);

    SearchType m_searchType = SearchType::Article;
    int m_fields = SearchFields::kAll;
};

// The chosen categories (or tags) of a search, in the order chosen, and how they combine.
class SelectableFilterController : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    QStringList values() const { return m_values; }
    bool contains(const QString &uuid) const { return m_values.contains(uuid); }
    // Removes a chosen uuid, adds another; notifies always.
    void addOrRemove(const QString &uuid);

    ArrayMatch mode() const { return m_mode; }
    // Notifies on a real change only.
    void setMode(ArrayMatch mode);
    // Articles without any value count in mode Any only: false in mode All.
    bool includeNoValues() const { return m_mode == ArrayMatch::Any && m_includeNoValues; }
    // Nothing in mode All or without a change.
    void setIncludeNoValues(bool include);

private:
    QStringList m_values;
    ArrayMatch m_mode = ArrayMatch::Any;
    bool m_includeNoValues = false;
};

class CategoryFilterController : public SelectableFilterController
{
    Q_OBJECT
public:
    using SelectableFilterController::SelectableFilterController;
};

class TagFilterController : public SelectableFilterController
{
    Q_OBJECT
public:
    using SelectableFilterController::SelectableFilterController;
};
