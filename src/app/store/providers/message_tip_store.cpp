/*
 * Holds the silenced hints as a map from key to end time. load() fills it from the table when a
 * session opens or signs in, and the neverShow calls add to it. Those write the table first, then
 * the map, and then emit changed().
 */
#include "store/providers/message_tip_store.h"

#include "session/session_participants.h"
#include "db/message_tip.h"
#include "util/clock.h"

MessageTipStore *MessageTipStore::instance()
{
    static MessageTipStore *store = new MessageTipStore();
    return store;
}

void MessageTipStore::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { instance()->load(); });
    SessionParticipants::set(SessionSlot::MessageTips, SessionHooks{.open = load, .login = load, .logout = {}});
}

void MessageTipStore::load()
{
    const QList<MessageTip> tips = MessageTipDB::all();
    const qint64 now = Clock::nowMs();
    m_validTill.clear();
    bool anyExpired = false;
    for (const MessageTip &tip : tips) {
        // An end of 0 never passes. With an end of 1000 the silence still holds at 999 and is over
        // at 1000.
        if (tip.validTill != 0 && now >= tip.validTill) {
            anyExpired = true;
            continue;
        }
        m_validTill.insert(tip.key(), tip.validTill);
    }
    if (anyExpired)
        MessageTipDB::deleteExpired(now);
    Q_EMIT changed();
}

bool MessageTipStore::canShowMessage(const QString &key) const
{
    // No clock is read here: a silence whose end passes during the session holds until the next
    // load().
    return !m_validTill.contains(key);
}

void MessageTipStore::neverShow(const QString &name)
{
    neverShowUntil(name, 0);
}

void MessageTipStore::neverShowUntil(const QString &name, qint64 untilMs)
{
    MessageTipDB::create(MessageTip{name, QString(), untilMs});
    m_validTill.insert(name, untilMs);
    Q_EMIT changed();
}
