// A headless engine with a save manager configured as the boot scene configures it, over the
// engine's memory store or a file store in a fresh folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "save/SaveManager.h"
#include "scenes/BootScene.h"
#include "scenes/FlowScenes.h"
#include "support/TempFolder.h"

namespace tenfold::savetest {

using tf::test::ReadFile;
using tf::test::TempFolder;
using tf::test::WriteFile;

inline int ErrorLines(const tf::Log& log)
{
    int n = 0;
    for (const tf::LogLine& line : log.lines()) n += line.level == tf::LogLevel::Error ? 1 : 0;
    return n;
}

// Makes a save manager with the boot scene's configuration; `adjust` may change it before its
// creation step runs.
template <class F = void (*)(SaveManager&)>
SaveManager* MakeSaveManager(
    tf::Engine& engine, F adjust = [](SaveManager&) {})
{
    engine.BeginConstruction();
    SaveManager* manager = engine.CreateObject("SaveManager")->AddComponent<SaveManager>();
    ConfigureSavedProgress(*manager);
    adjust(*manager);
    engine.EndConstruction();
    return manager;
}

class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() { tf::AssetRegistry::ResetAll(); }

    tf::Engine& engine() { return host.engine(); }
    tf::SaveStore& store() { return engine().saveStore(); }
    tf::SharedInt& Int(const char* name) { return tf::AssetRegistry::Int(name); }
    tf::SharedBool& Bool(const char* name) { return tf::AssetRegistry::Bool(name); }

    tf::HeadlessHost host;
};

} // namespace tenfold::savetest
