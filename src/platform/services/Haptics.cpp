/*
 * Turns haptic kinds into names and back, and gives the host a stand-alone player that keeps a
 * bounded list of what was played. Both directions of naming rest on the switch in HapticName(),
 * so a new kind needs a case there and an entry in kAllHapticKinds to be found by name.
 */
#include "platform/services/Haptics.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace tf {

const char* HapticName(HapticKind kind)
{
    switch (kind) {
    case HapticKind::Selection:
        return "Selection";
    case HapticKind::Success:
        return "Success";
    case HapticKind::Warning:
        return "Warning";
    case HapticKind::Failure:
        return "Failure";
    case HapticKind::LightImpact:
        return "LightImpact";
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::HeavyImpact:
        return "HeavyImpact";
    case HapticKind::RigidImpact:
        return "RigidImpact";
    case HapticKind::SoftImpact:
        return "SoftImpact";
    }
    // Reached by values cast from outside the enumerators.
    return "Unknown";
}

std::optional<HapticKind> HapticFromName(std::string_view name)
{
    for (HapticKind kind : kAllHapticKinds)
        if (name == HapticName(kind)) return kind;
    return std::nullopt;
}

void LoggingHaptics::Play(HapticKind kind)
{
    // The older half goes at once: each kind costs the same however long the session.
    if (played_.size() >= capacity && !played_.empty())
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(played_.size() - capacity / 2));
    // With capacity 1024, a call that finds 1024 kinds drops the first 512 and ends with 513.
    played_.push_back(kind);
    ++count_;
    if (Engine::HasCurrent()) Engine::Current().log().Info(std::string("Haptic played: ") + HapticName(kind));
}

} // namespace tf
