// The haptics service: plays a named kind of vibration on devices that have one. The host
// default, LoggingHaptics, only records and logs what it was asked to play.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tf {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

inline constexpr HapticKind kAllHapticKinds[] = {
    HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
    HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
    HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact,
};

// "Selection", "Success", ..., "LightImpact", ...: the kind's enumerator name.
const char* HapticName(HapticKind kind);
// The inverse of HapticName, for kinds named in content.
std::optional<HapticKind> HapticFromName(std::string_view name);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

class LoggingHaptics : public Haptics {
public:
    // Records the kind and logs "Haptic played: <name>" when an engine runs.
    void Play(HapticKind kind) override;

    const std::vector<HapticKind>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<HapticKind> played_;
};

} // namespace tf
