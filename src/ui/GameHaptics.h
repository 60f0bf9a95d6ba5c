// The haptic kinds the board controller, the HUD and the result panels play. They reach the
// platform service directly for now; switching these four to the haptic front changes them all.
#pragma once

#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"

namespace tenfold::haptic {

inline void Light() { tf::Engine::Current().haptics().Play(tf::HapticKind::LightImpact); }
inline void Medium() { tf::Engine::Current().haptics().Play(tf::HapticKind::MediumImpact); }
inline void Heavy() { tf::Engine::Current().haptics().Play(tf::HapticKind::HeavyImpact); }
inline void Failure() { tf::Engine::Current().haptics().Play(tf::HapticKind::Failure); }

} // namespace tenfold::haptic
