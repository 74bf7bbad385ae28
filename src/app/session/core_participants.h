#pragma once

// The participants whose stores sit below the session and so cannot name its registry
// themselves; the session plugs them in.
namespace CoreParticipants {

// The settings reload at every open (signed in), login and logout.
void registerSettings();
// A recorded uuid clash is repaired at a signed-in open, before any store loads.
void registerUuidRepair();

} // namespace CoreParticipants
