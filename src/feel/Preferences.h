// The player's comfort settings: less motion, larger text and the language of the texts. Each is
// kept in the save store once the player chooses; until then it follows what the system (or the
// browser) prefers, which the entry point reads from its host before the first scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tf {
class Engine;
}

namespace tenfold {

// What the host reports: its locale ("de_DE.UTF-8", "pt-BR") and whether it asks apps for less
// motion. The entry point sets it before the first scene.
struct SystemPreferences {
    std::string locale;
    bool reduceMotion = false;
};

class Preferences {
public:
    static constexpr const char* kReduceMotionKey = "ReduceMotion";
    static constexpr const char* kLargeTextKey = "LargeText";
    static constexpr const char* kLanguageKey = "Language";

    // What the host reported; tests set it to stand for a system.
    static inline SystemPreferences system;

    // How far jumps arc and punches swing with less motion (durations never change), and the
    // effects that do not play at all.
    static constexpr float kCalmJumpScale = 0.35f;
    static constexpr float kCalmPunchScale = 0;
    static const std::vector<std::string>& CalmQuietEffects();
    // How much larger labels and panels draw their text with the larger-text option.
    static constexpr float kLargeTextScale = 1.2f;

    static bool ReduceMotion(tf::Engine& engine);
    static void SetReduceMotion(tf::Engine& engine, bool on);
    static bool LargeText(tf::Engine& engine);
    static void SetLargeText(tf::Engine& engine, bool on);
    // A language code of the content's texts: the saved one, else the system locale's, else English.
    static std::string Language(tf::Engine& engine);
    static void SetLanguage(tf::Engine& engine, const std::string& code);

    // The locale a POSIX system gives its programs: LC_ALL, LC_MESSAGES, then LANG.
    static std::string EnvironmentLocale();
    // The supported language a locale names, or "" ("pt_BR.UTF-8" → "pt", "C" → "").
    static std::string MatchLocale(const std::string& locale);

    // Changes with every setting changed here, so that labels know to look again.
    static std::uint64_t Version() { return version_; }

    // Puts every setting into effect in this engine: the tween scales, the quiet effects, the
    // language of the texts.
    static void Apply(tf::Engine& engine);

    Preferences() = delete;

private:
    static inline std::uint64_t version_ = 1;
};

} // namespace tenfold
