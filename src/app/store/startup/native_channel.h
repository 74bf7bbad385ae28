#pragma once

#include <QString>
#include <QVariant>

#include <functional>

enum class VolumeKey { Up, Down };

// The application channel "lanternquill" on which the platform side may call the app.
namespace NativeChannel {

inline constexpr char kName[] = "lanternquill";

using VolumeButtonListener = std::function<void(VolumeKey)>;

void init();
bool isInitialized();
// Answers every call with an empty result. The volume keys are accepted and do nothing on
// the desktop; an unknown method is reported on the console.
QVariant handleCall(const QString &method, const QVariant &arguments = {});

// Returns a handle for removeVolumeButtonListener.
int addVolumeButtonListener(VolumeButtonListener listener);
void removeVolumeButtonListener(int handle);
int volumeButtonListenerCount();

} // namespace NativeChannel
