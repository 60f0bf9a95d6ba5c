// Haptics in the browser: each kind is a short vibration pattern where the browser offers
// vibration, and nothing where it does not.
#pragma once

#include <span>

#include "platform/services/Haptics.h"

namespace tf {

class VibrationHaptics : public Haptics {
public:
    VibrationHaptics();
    void Play(HapticKind kind) override;
    bool available() const { return available_; }

    // Alternating on and off times in milliseconds, starting with on.
    static std::span<const int> Pattern(HapticKind kind);

private:
    bool available_ = false;
};

} // namespace tf
