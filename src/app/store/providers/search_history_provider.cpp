/*
 * Mirrors the table of search texts in a list. load() fills the list when a session opens or signs
 * in, reset() empties it at sign-out, and add() and remove() change the table first and then the
 * list.
 */
#include "store/providers/search_history_provider.h"

#include "db/search_history_db.h"
#include "session/session_participants.h"

#include <algorithm>

SearchHistoryProvider *SearchHistoryProvider::instance()
{
    static SearchHistoryProvider *provider = new SearchHistoryProvider();
    return provider;
}

void SearchHistoryProvider::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { instance()->load(); });
    SessionParticipants::set(SessionSlot::SearchHistory,
                             {.open = load, .login = load, .logout = SessionHooks::sync([](const SessionContext &) { instance()->reset(); })});
}

void SearchHistoryProvider::load()
{
    m_history = SearchHistoryDB::list();
    Q_EMIT changed();
}

void SearchHistoryProvider::reset()
{
    m_history.clear();
    Q_EMIT changed();
}

void SearchHistoryProvider::add(const QString &text)
{
    if (text.isEmpty())
        return;
    const bool listed = std::any_of(m_history.cbegin(), m_history.cend(), [&](const SearchHistory &h) { return h.name == text; });
    if (!listed) {
        SearchHistory entry;
        entry.name = text;
        SearchHistoryDB::create(entry);
        m_history.prepend(entry);
    }
    // The new entry is already in the list, so an eleventh text pushes out the last one.
    // takeLast() shortens the list and names the row to delete in one step; at most one entry goes
    // per call.
    if (m_history.size() > kMaxEntries)
        SearchHistoryDB::remove(m_history.takeLast().name);
    Q_EMIT changed();
}

void SearchHistoryProvider::remove(const QString &text)
{
    const QString name = text.trimmed();
    SearchHistoryDB::remove(name);
    m_history.removeIf([&](const SearchHistory &h) { return h.name == name; });
    Q_EMIT changed();
}
