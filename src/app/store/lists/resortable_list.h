#pragma once

#include "store/lists/column_sort_indicator.h"
#include "util/change_notifier.h"

#include <utility>

// The base of every list the article column can show and sort: it holds the current column
// and direction, and names the sort table whose choice it saves.
template<typename T>
class ResortableList : public ChangeNotifier
{
public:
    const ColumnSortIndicator<T> &sortIndicator() const { return m_sortIndicator; }
    bool descending() const { return m_descending; }
    virtual SupportedSortOptions<T> &supportedSortOptions() const = 0;

    // Sets and saves the order; no notification and no reload here.
    void resort(ColumnSortIndicator<T> indicator, bool descending)
    {
        m_sortIndicator = std::move(indicator);
        m_descending = descending;
        supportedSortOptions().saveSortOption({m_sortIndicator, m_descending});
    }

protected:
    ResortableList(ColumnSortIndicator<T> indicator, bool descending)
        : m_sortIndicator(std::move(indicator)), m_descending(descending)
    {
    }

private:
    ColumnSortIndicator<T> m_sortIndicator;
    bool m_descending;
};
