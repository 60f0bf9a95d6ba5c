/*
 * Exercises a static registry that creates ints, bools and signals on first request by name and
 * hands back the same object on later requests. Identity is therefore compared by address, and
 * state is read through whichever reference is at hand. The registry's contents belong to no
 * single test or engine, so the fixture resets them on both sides of each test. A reset puts
 * values back and drops listeners but keeps the objects where they are.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/AssetRegistry.h"
#include "platform/core/Engine.h"

namespace tf {
namespace {

class AssetRegistryTest : public testing::Test {
protected:
    void SetUp() override { AssetRegistry::ResetAll(); }
    void TearDown() override { AssetRegistry::ResetAll(); }
};

TEST_F(AssetRegistryTest, OneAssetPerNameAndType)
{
    SharedInt& a = AssetRegistry::Int("RegistryTest.LevelNo");
    SharedInt& b = AssetRegistry::Int("RegistryTest.LevelNo");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.name(), "RegistryTest.LevelNo");
    a.Set(6);
    EXPECT_EQ(b.Get(), 6);
    EXPECT_NE(&AssetRegistry::Int("RegistryTest.Other"), &a);

    // The same name under another type is another asset.
    SharedBool& flag = AssetRegistry::Bool("RegistryTest.LevelNo");
    EXPECT_FALSE(flag.Get());
    EXPECT_EQ(&AssetRegistry::Signal("RegistryTest.LevelNo"), &AssetRegistry::Signal("RegistryTest.LevelNo"));
    EXPECT_TRUE(AssetRegistry::HasInt("RegistryTest.LevelNo"));
    EXPECT_FALSE(AssetRegistry::HasInt("RegistryTest.Never"));
    const auto names = AssetRegistry::IntNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "RegistryTest.Other"), names.end());
}

TEST_F(AssetRegistryTest, InitialValueCountsOnlyAtCreation)
{
    EXPECT_EQ(AssetRegistry::Int("RegistryTest.Home", 2).Get(), 2);
    // The 9 is ignored because the asset already exists with an initial value of 2.
    EXPECT_EQ(AssetRegistry::Int("RegistryTest.Home", 9).Get(), 2);
    EXPECT_TRUE(AssetRegistry::Bool("RegistryTest.Haptic", true).Get());
}

TEST_F(AssetRegistryTest, AssetsOutliveEnginesAndScenes)
{
    SharedInt* held = nullptr;
    {
        Engine e;
        held = &AssetRegistry::Int("RegistryTest.Coins");
        held->Set(40);
    }
    // The first engine is destroyed by now, so neither tearing one down nor building another may
    // touch the asset.
    Engine next;
    EXPECT_EQ(&AssetRegistry::Int("RegistryTest.Coins"), held);
    EXPECT_EQ(held->Get(), 40);
}

TEST_F(AssetRegistryTest, ResetAllRestoresValuesAndKeepsReferencesValid)
{
    SharedInt& level = AssetRegistry::Int("RegistryTest.Reset", 1);
    SharedBool& done = AssetRegistry::Bool("RegistryTest.Reset");
    GameSignal& shot = AssetRegistry::Signal("RegistryTest.Reset");
    int heard = 0;
    level.AddListener([&](int) { ++heard; });
    shot.AddListener([&] { ++heard; });
    level.Set(8);
    done.Set(true);
    shot.Raise();
    ASSERT_EQ(heard, 2);

    AssetRegistry::ResetAll();
    // This lookup passes no initial value, yet the level must return to 1, the value given when it
    // was created.
    EXPECT_EQ(&AssetRegistry::Int("RegistryTest.Reset"), &level);
    EXPECT_EQ(level.Get(), 1);
    EXPECT_FALSE(done.Get());
    EXPECT_EQ(shot.raiseCount(), 0);
    level.Set(3);
    shot.Raise();
    // The count of 2 comes from Set(8) and the first Raise. Set(3) is a real change from 1, so a
    // remaining listener would have raised the count.
    EXPECT_EQ(heard, 2) << "listeners survived the reset";
}

} // namespace
} // namespace tf
