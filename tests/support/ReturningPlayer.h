// A save file of a returning player: on level `level`, past the tutorial, with `coins` when given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/services/FileSaveStore.h"

namespace tenfold::testing {

inline void WriteReturningPlayer(const std::filesystem::path& path, int level, std::optional<int> coins = {})
{
    tf::FileSaveStore store(path.string(), false);
    store.SetInt("DataLevelNo", level);
    store.SetInt("DataLevelShowNo", level);
    if (coins) store.SetInt("DataTotalCoins", *coins);
    store.SetBool("DataOnboardingStatus", true);
    ASSERT_TRUE(store.Save());
}

} // namespace tenfold::testing
