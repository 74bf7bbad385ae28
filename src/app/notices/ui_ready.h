#pragma once

#include "util/task.h"

#include <QObject>

// Completes once, the first time the main layout hands over its screen; later hand-overs
// change nothing. Toasts asked for before then wait for it.
class UiReady : public QObject
{
    Q_OBJECT
public:
    static UiReady &instance();

    bool isReady() const { return m_ready; }
    void markReady();
    Task<> wait();

Q_SIGNALS:
    void ready();

private:
    UiReady() = default;
    bool m_ready = false;
};
