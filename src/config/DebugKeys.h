// The switch of the game scene's debug keys R, S and C: on in debug builds; in release builds
// only with TENFOLD_DEBUG_KEYS=1 in the environment, or once Set(true) has been called.
#pragma once

namespace tenfold::debug_keys {

bool Enabled();
void Set(bool on);

} // namespace tenfold::debug_keys
