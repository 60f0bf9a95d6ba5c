// The save manager: what it loads, under which keys it saves, when, and what it leaves alone.
#include <gtest/gtest.h>

#include "SaveFixture.h"

namespace tenfold::savetest {
namespace {

// Follows progress values between the shared assets, the save manager and the store. Creating a
// manager loads the stored values, or defaults, into the assets; from then on it listens to them
// and writes each change under its key. The assets are global to the process and the store belongs
// to an engine, so a restart is imitated by making another manager over the same store or file.
// Objects destroyed by the engine go at the end of a frame, which is why some checks come after a
// Step.
class SaveManagerTest : public SaveFixture {};

TEST_F(SaveManagerTest, AFirstStartTakesEveryDefaultAndWritesNothing)
{
    // Set before a manager exists, so nothing is stored, and each differs from its default, so the
    // checks fail if loading merely leaves the assets alone.
    Int(kLevelNoAsset).Set(9);
    Int(kTotalCoinsAsset).Set(400);
    Bool(kOnboardingStatusAsset).Set(true);
    Int(kHomeStatusAsset).Set(0);
    MakeSaveManager(engine());
    EXPECT_EQ(Int(kLevelNoAsset).Get(), 1);
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 0);
    EXPECT_EQ(Int(kLevelShowNoAsset).Get(), 1);
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 2);
    EXPECT_FALSE(Bool(kOnboardingStatusAsset).Get());
    EXPECT_TRUE(store().Keys().empty()) << "loading writes nothing back";
    EXPECT_EQ(ErrorLines(engine().log()), 0) << "missing keys are no fault";
}

TEST_F(SaveManagerTest, EveryChangeIsStoredAtOnceUnderDataAndTheAssetName)
{
    MakeSaveManager(engine());
    Int(kLevelNoAsset).Set(4);
    Int(kTotalCoinsAsset).Set(250);
    Int(kLevelShowNoAsset).Set(17);
    Int(kHomeStatusAsset).Set(0);
    Bool(kOnboardingStatusAsset).Set(true);
    const nlohmann::json dump = store().Dump();
    const struct {
        const char* key;
        const char* type;
        nlohmann::json value;
    } expected[] = {{"DataLevelNo", "int", 4},
                    {"DataTotalCoins", "int", 250},
                    {"DataLevelShowNo", "int", 17},
                    {"DataHomeStatus", "int", 0},
                    {"DataOnboardingStatus", "bool", true}};
    // Together with the lookups below, the equal count proves that these five keys are the only
    // ones.
    EXPECT_EQ(dump.size(), std::size(expected));
    for (const auto& e : expected) {
        ASSERT_TRUE(dump.contains(e.key)) << e.key;
        EXPECT_EQ(dump[e.key]["type"], e.type) << e.key;
        EXPECT_EQ(dump[e.key]["value"], e.value) << e.key;
    }
}

TEST_F(SaveManagerTest, AValueSavedTwiceKeepsTheLast)
{
    SaveManager* manager = MakeSaveManager(engine());
    Int(kLevelNoAsset).Set(4);
    Int(kLevelNoAsset).Set(7);
    EXPECT_EQ(store().GetInt("DataLevelNo", -1), 7);
    manager->SaveData(Int(kLevelNoAsset));
    manager->SaveData(Int(kLevelNoAsset));
    EXPECT_EQ(store().GetInt("DataLevelNo", -1), 7);
    // Saving by hand reuses the key that the listener wrote.
    EXPECT_EQ(store().Keys().size(), 1u);
}

TEST_F(SaveManagerTest, SavingAValueThatIsNotPersistedStoresNothing)
{
    SaveManager* manager = MakeSaveManager(engine());
    // Neither this int nor the bool below is in the manager's configuration, so even a direct save
    // call must be ignored; ints and bools have separate calls and both are tried.
    tf::SharedInt& other = Int("PiecesLeft");
    other.Set(3);
    manager->SaveData(other);
    manager->SaveBoolData(Bool("SoundOn"));
    EXPECT_TRUE(store().Keys().empty());
}

TEST_F(SaveManagerTest, ResetForNewLevelChangesMemoryOnlyAndARestartBringsTheStoredValuesBack)
{
    // The list pairs an asset with the value it is reset to. It is filled in the adjust step,
    // before the manager's creation step runs.
    SaveManager* manager = MakeSaveManager(engine(), [this](SaveManager& m) {
        m.ResettebaleValues = {{&Int(kTotalCoinsAsset), 0}, {&Int(kHomeStatusAsset), 2}};
    });
    Int(kTotalCoinsAsset).Set(350);
    Int(kHomeStatusAsset).Set(0);
    // The manager listens to both assets, so a reset that saved like an ordinary change would
    // replace the stored 350 with 0.
    manager->ResetForNewLevel();
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 0);
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 2);
    EXPECT_EQ(store().GetInt("DataTotalCoins", -1), 350) << "nothing is written by the reset";
    EXPECT_EQ(store().GetInt("DataHomeStatus", -1), 0);

    // Changes after the reset are saved as usual.
    Int(kLevelNoAsset).Set(5);
    EXPECT_EQ(store().GetInt("DataLevelNo", -1), 5);

    // Stands in for the restart: loading brings the coins from 0 back to 350 and the home status
    // from 2 back to 0.
    MakeSaveManager(engine());
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 350);
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 0);
}

TEST_F(SaveManagerTest, ASecondManagerReloadsTheStoredValuesAndRemovesItself)
{
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle after the
    // Step below.
    const tf::Ref<SaveManager> first(MakeSaveManager(engine()));
    Int(kLevelNoAsset).Set(6);
    // Stored values that differ from the shared ones, as another writer of the store left them.
    store().SetInt("DataLevelNo", 2);
    store().SetInt("DataTotalCoins", 900);
    store().SetBool("DataOnboardingStatus", true);

    // Loading happens during creation, before the duplicate is removed, so the new values are
    // there without a Step.
    const tf::Ref<SaveManager> second(MakeSaveManager(engine()));
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 900);
    EXPECT_TRUE(Bool(kOnboardingStatusAsset).Get());
    EXPECT_EQ(Int(kLevelNoAsset).Get(), 2) << "the stored value wins over the one in memory";
    host.Step();
    EXPECT_FALSE(second) << "the second one is gone at the end of the frame";
    EXPECT_EQ(SaveManager::Instance(), first.get());
    // A second listener left behind would show as 2 here.
    EXPECT_EQ(Int(kTotalCoinsAsset).listenerCount(), 1u) << "only the first one listens";

    Int(kTotalCoinsAsset).Set(901);
    EXPECT_EQ(store().GetInt("DataTotalCoins", -1), 901) << "and the first one still saves";
}

TEST_F(SaveManagerTest, TheManagerLivesAcrossSceneLoadsAndStopsListeningWhenItGoes)
{
    // This scene makes no manager, so one found after the load is the original that survived.
    engine().RegisterScene(7, "Other", [](tf::Engine& e) { e.CreateObject("Thing"); });
    const tf::Ref<SaveManager> manager(MakeSaveManager(engine()));
    engine().LoadSceneNow(7);
    host.Step();
    ASSERT_TRUE(manager);
    Int(kLevelNoAsset).Set(3);
    EXPECT_EQ(store().GetInt("DataLevelNo", -1), 3);

    engine().Destroy(&manager->gameObject());
    host.Step();
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    EXPECT_EQ(Int(kLevelNoAsset).listenerCount(), 0u);
    Int(kLevelNoAsset).Set(8);
    // The asset went to 8 with nobody listening, so the store keeps 3.
    EXPECT_EQ(store().GetInt("DataLevelNo", -1), 3);
}

TEST_F(SaveManagerTest, ValuesSurviveARestartThroughTheSaveFile)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    {
        // The block ends this engine before the next one opens the file. The fixture's own host
        // has no manager here, and Int and Bool still reach this run because the assets are not
        // tied to an engine.
        tf::HeadlessHost run;
        run.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        MakeSaveManager(run.engine());
        Int(kLevelNoAsset).Set(12);
        Int(kTotalCoinsAsset).Set(75);
        Bool(kOnboardingStatusAsset).Set(true);
    }
    // Clears the values still in memory, so 12 and 75 can only come from the file.
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost next;
    next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    MakeSaveManager(next.engine());
    EXPECT_EQ(Int(kLevelNoAsset).Get(), 12);
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 75);
    EXPECT_TRUE(Bool(kOnboardingStatusAsset).Get());
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 2) << "never saved: the default";
}

} // namespace
} // namespace tenfold::savetest
