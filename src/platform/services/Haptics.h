// The haptics service: plays a named kind of vibration on devices that have one. The host
// default, LoggingHaptics, only records and logs what it was asked to play.
#pragma once

#include <cstddef>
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

    // The most recent kinds, oldest first: at least the last capacity / 2 of them, never more
    // than capacity, so that a long session keeps a bounded record.
    const std::vector<HapticKind>& played() const { return played_; }
    // Every kind played since the last Clear, however many the record dropped.
    size_t playedCount() const { return count_; }
    void Clear()
    {
        played_.clear();
        count_ = 0;
    }
    size_t capacity = 1024;

private:
    std::vector<HapticKind> played_;
    size_t count_ = 0;
};

} // namespace tf
