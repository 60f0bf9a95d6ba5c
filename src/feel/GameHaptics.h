// The haptic kinds the board controller, the HUD and the result panels play, through the haptic
// front so that the player's switch and the log see every one.
#pragma once

#include "feel/HapticController.h"

namespace tenfold::haptic {

inline void Light() { HapticController::Instance().HapticLight(); }
inline void Medium() { HapticController::Instance().HapticMedium(); }
inline void Heavy() { HapticController::Instance().HapticHeavy(); }
inline void Failure() { HapticController::Instance().HapticFailure(); }

} // namespace tenfold::haptic
