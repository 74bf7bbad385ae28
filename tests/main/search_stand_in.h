/*
 * Lets a test drive code that shows a search result: set() replaces the state and the rows
 * together and only then emits changed(), so a listener reads both new values.
 */
#pragma once

#include "store/ops/article_views.h"

#include <QStringList>

// A search result whose state and rows a test sets.
class SearchStandIn : public SearchResultDelegates
{
public:
    State shownState = State::NotStarted;
    QStringList rows;

    void set(State state, QStringList titles = {})
    {
        shownState = state;
        rows = std::move(titles);
        Q_EMIT changed();
    }
    State state() const override { return shownState; }
    int count() const override { return int(rows.size()); }
    QString titleAt(int row) const override { return rows.at(row); }
};
