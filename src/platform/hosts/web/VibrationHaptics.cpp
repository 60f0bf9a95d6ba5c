/*
 * Turns a haptic kind into a fixed pulse pattern and hands it to the browser's navigator.vibrate.
 * The constructor asks once whether that function exists. Play returns early without it, else
 * looks up the pattern and passes its address and count to JavaScript, which copies the numbers
 * into an array.
 */
#include "platform/hosts/web/VibrationHaptics.h"

#include <emscripten.h>

namespace tf {

namespace {

EM_JS(int, tf_can_vibrate, (), { return typeof navigator != "undefined" && typeof navigator.vibrate == "function"; });

// The pointer is a byte address while HEAP32 counts 4-byte ints, hence the shift: address 1024
// becomes index 256, and entry i is read at 256 + i.
EM_JS(void, tf_vibrate, (const int* pattern, int count), {
    // Before the player's first touch the browser refuses, with a console message.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    var times = [];
    for (var i = 0; i < count; ++i) times.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(times);
    } catch (e) {
    }
});

// Impacts are single pulses by weight; notifications are short rhythms.
constexpr int kSelection[] = {6};
constexpr int kLight[] = {10};
constexpr int kSoft[] = {14};
constexpr int kMedium[] = {20};
constexpr int kRigid[] = {24};
constexpr int kHeavy[] = {35};
constexpr int kSuccess[] = {14, 60, 28};
constexpr int kWarning[] = {24, 80, 24};
// Three pulses with two gaps: 36 + 50 + 36 + 50 + 36 = 208 ms.
constexpr int kFailure[] = {36, 50, 36, 50, 36};

} // namespace

VibrationHaptics::VibrationHaptics() : available_(tf_can_vibrate() != 0) {}

std::span<const int> VibrationHaptics::Pattern(HapticKind kind)
{
    switch (kind) {
    case HapticKind::Selection:
        return kSelection;
    case HapticKind::Success:
        return kSuccess;
    case HapticKind::Warning:
        return kWarning;
    case HapticKind::Failure:
        return kFailure;
    case HapticKind::LightImpact:
        return kLight;
    case HapticKind::MediumImpact:
        return kMedium;
    case HapticKind::HeavyImpact:
        return kHeavy;
    case HapticKind::RigidImpact:
        return kRigid;
    case HapticKind::SoftImpact:
        return kSoft;
    }
    // A value matching no case falls back to the light pulse.
    return kLight;
}

void VibrationHaptics::Play(HapticKind kind)
{
    if (!available_) return;
    const std::span<const int> p = Pattern(kind);
    tf_vibrate(p.data(), static_cast<int>(p.size()));
}

} // namespace tf
