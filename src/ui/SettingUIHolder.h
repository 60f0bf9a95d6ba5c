// Builds the HUD's settings button and the settings holder it opens, with the haptics (Vibration),
// Sound, less-motion and larger-text switches and the language button.
#pragma once

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace tenfold {

class SettingUI;

// Names of the objects; the scenario runner presses the buttons by these names.
inline constexpr const char* kSettingsButtonObject = "SettingsButton";
inline constexpr const char* kSettingsHolderObject = "SettingsHolder";
inline constexpr const char* kHapticButtonObject = "HapticButton";
inline constexpr const char* kSoundButtonObject = "SoundButton";
inline constexpr const char* kHomeButtonObject = "HomeButton";
inline constexpr const char* kRestartButtonObject = "RestartButton";
inline constexpr const char* kRecordButtonObject = "RecordButton";
inline constexpr const char* kReduceMotionButtonObject = "ReduceMotionButton";
inline constexpr const char* kLargeTextButtonObject = "LargeTextButton";
inline constexpr const char* kLanguageButtonObject = "LanguageButton";

// The switches' pictures: a tick while on, a cross while off.
inline constexpr const char* kHapticOnPicture = "tick";
inline constexpr const char* kHapticOffPicture = "close";

// Puts the button's top left corner at `corner` from the top left corner of `parent` (a full-screen
// HUD element; the default sits below the level number), and the closed holder under it. Build it
// after the target counters' row, so that the open holder draws over the counters.
// With `home`, the holder also offers the level map, which `home` opens; with `restart` as well,
// a restart of the level, which `restart` asks for.
SettingUI* BuildSettingUI(tf::Engine& engine, tf::GameObject& parent, tf::Vec2 corner = {40, -150},
                          std::function<void()> home = {}, std::function<void()> restart = {});

} // namespace tenfold
