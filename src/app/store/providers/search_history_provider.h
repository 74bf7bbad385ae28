#pragma once

#include "model/search_history.h"
#include "util/change_notifier.h"

#include <QList>
#include <QString>

// The recent search texts of the open session, newest first, kept in its database.
class SearchHistoryProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 10;

    static SearchHistoryProvider *instance();
    // Loads at start-up and sign-in, clears at sign-out.
    static void registerSessionParticipant();

    const QList<SearchHistory> &list() const { return m_history; }

    void load();
    // Memory only: the table keeps its rows.
    void reset();
    // A new text goes first and pushes the oldest entry out when more than ten are listed; a
    // text already listed keeps its place and its times. An empty text is ignored.
    void add(const QString &text);
    void remove(const QString &text);

private:
    SearchHistoryProvider() = default;

    QList<SearchHistory> m_history;
};
