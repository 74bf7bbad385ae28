/*
 * Keeps one process-wide record of the channel: whether init() ran and which volume listeners are
 * registered, each under an integer handle. handleCall() works apart from that record and looks
 * only at the method name.
 */
#include "store/startup/native_channel.h"

#include <QMap>

#include <cstdio>

namespace {
struct ChannelState {
    bool initialized = false;
    int nextHandle = 1;
    QMap<int, NativeChannel::VolumeButtonListener> listeners;
};

ChannelState &state()
{
    static ChannelState s;
    return s;
}
} // namespace

void NativeChannel::init()
{
    state().initialized = true;
}

bool NativeChannel::isInitialized()
{
    return state().initialized;
}

QVariant NativeChannel::handleCall(const QString &method, const QVariant &)
{
    if (method != QStringLiteral("onVolumeUpKeyDown") && method != QStringLiteral("onVolumeDownKeyDown")) {
        std::printf("method not implemented\n");
        std::fflush(stdout);
    }
    return {};
}

int NativeChannel::addVolumeButtonListener(VolumeButtonListener listener)
{
    // Handles count up from 1 and are not reused, so a stale one cannot remove a later listener.
    const int handle = state().nextHandle++;
    state().listeners.insert(handle, std::move(listener));
    return handle;
}

void NativeChannel::removeVolumeButtonListener(int handle)
{
    state().listeners.remove(handle);
}

int NativeChannel::volumeButtonListenerCount()
{
    return int(state().listeners.size());
}
