/*
 * Checks haptic kinds as names, as plays recorded by LoggingHaptics, and as a service the engine's
 * host can swap. Tests with an engine play through e.haptics() and look at both the record and the
 * engine's log. The last two use LoggingHaptics with no engine of their own, so they see the
 * record alone, including how it is trimmed to its capacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"

namespace tf {
namespace {

TEST(Haptics, EveryKindHasItsOwnNameAndReadsBack)
{
    const std::vector<std::pair<HapticKind, std::string>> names = {
        {HapticKind::Selection, "Selection"},     {HapticKind::Success, "Success"},
        {HapticKind::Warning, "Warning"},         {HapticKind::Failure, "Failure"},
        {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::RigidImpact, "RigidImpact"},
        {HapticKind::SoftImpact, "SoftImpact"},
    };
    // A kind listed in kAllHapticKinds but absent from this table stops the test here, before the
    // loop can pass on a partial list.
    ASSERT_EQ(names.size(), std::size(kAllHapticKinds));
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(HapticName(kind), name);
        EXPECT_EQ(HapticFromName(name), kind) << name;
    }
    EXPECT_FALSE(HapticFromName("Light"));
    EXPECT_FALSE(HapticFromName(""));
}

TEST(Haptics, EngineDefaultRecordsAndLogsEachPlay)
{
    Engine e;
    auto* haptics = dynamic_cast<LoggingHaptics*>(&e.haptics());
    ASSERT_NE(haptics, nullptr);
    e.haptics().Play(HapticKind::LightImpact);
    e.haptics().Play(HapticKind::Failure);
    e.haptics().Play(HapticKind::LightImpact);
    EXPECT_EQ(haptics->played(),
              (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Failure, HapticKind::LightImpact}));
    EXPECT_EQ(e.log().Count("Haptic played: LightImpact"), 2);
    EXPECT_EQ(e.log().Count("Haptic played: Failure"), 1);
    haptics->Clear();
    EXPECT_TRUE(haptics->played().empty());
}

TEST(Haptics, HostMayReplaceTheService)
{
    struct Counting : Haptics {
        // The count lives outside the object because the engine takes ownership of the service.
        int* plays;
        explicit Counting(int* p) : plays(p) {}
        void Play(HapticKind) override { ++*plays; }
    };
    int plays = 0;
    Engine e;
    e.SetHaptics(std::make_unique<Counting>(&plays));
    e.haptics().Play(HapticKind::HeavyImpact);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(e.log().Contains("Haptic played: HeavyImpact"));
}

TEST(Haptics, LoggingWithoutAnEngineOnlyRecords)
{
    ASSERT_FALSE(Engine::HasCurrent());
    LoggingHaptics h;
    h.Play(HapticKind::Success);
    EXPECT_EQ(h.played(), (std::vector<HapticKind>{HapticKind::Success}));
}

TEST(Haptics, TheRecordKeepsTheNewestKindsWithinItsCapacity)
{
    LoggingHaptics h;
    h.capacity = 8;
    for (int i = 0; i < 101; ++i) {
        h.Play(kAllHapticKinds[i % std::size(kAllHapticKinds)]);
        ASSERT_LE(h.played().size(), h.capacity);
        // Trimming may drop several entries at once, down to half the capacity: at i = 8 the ninth
        // play may leave anything from 4 to 8.
        ASSERT_GE(h.played().size(), std::min<size_t>(static_cast<size_t>(i) + 1, h.capacity / 2));
        // The newest kinds, in order, whatever was dropped.
        for (size_t k = 0; k < h.played().size(); ++k) {
            const size_t age = h.played().size() - 1 - k;
            // At i = 10 with 8 kept, k = 0 has age 7 and must hold the kind of play 3.
            ASSERT_EQ(h.played()[k], kAllHapticKinds[(static_cast<size_t>(i) - age) % std::size(kAllHapticKinds)]);
        }
    }
    EXPECT_EQ(h.playedCount(), 101u);
}

} // namespace
} // namespace tf
