/*
 * Opens a gate once: the flag is set before the signal, so slots of ready() already see isReady()
 * as true.
 */
#include "notices/ui_ready.h"

#include <QCoroSignal>

UiReady &UiReady::instance()
{
    static UiReady gate;
    return gate;
}

void UiReady::markReady()
{
    if (m_ready)
        return;
    m_ready = true;
    Q_EMIT ready();
}

Task<> UiReady::wait()
{
    if (!m_ready)
        co_await qCoro(this, &UiReady::ready);
}
