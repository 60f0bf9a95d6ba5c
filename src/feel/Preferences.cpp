/*
 * Answers each comfort setting from the save store, with the host's report or a fixed default
 * behind it, and pushes the results into the tweens, the particle effects and the texts. All state
 * is static, and the setters write the store before they raise version_. SetReduceMotion and
 * SetLanguage also put their change into effect at once, while larger text is only read back
 * through LargeText.
 */
#include "feel/Preferences.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "config/Texts.h"
#include "platform/core/Engine.h"
#include "platform/core/ParticleEffect.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/TweenEngine.h"

namespace tenfold {

const std::vector<std::string>& Preferences::CalmQuietEffects()
{
    // Confetti, sparks and star trails are only decoration; the smoke of a ten no counter wanted
    // stays, since it tells where the ten went.
    static const std::vector<std::string> effects{"confetti", "sparks", "startrail"};
    return effects;
}

bool Preferences::ReduceMotion(tf::Engine& engine)
{
    // The host's wish is only the default: a saved false wins over a system that asks for less
    // motion.
    return engine.saveStore().GetBool(kReduceMotionKey, system.reduceMotion);
}

void Preferences::SetReduceMotion(tf::Engine& engine, bool on)
{
    engine.saveStore().SetBool(kReduceMotionKey, on);
    ++version_;
    Apply(engine);
}

bool Preferences::LargeText(tf::Engine& engine)
{
    // Every label asks once a frame: the answer is kept until the store's entries change.
    struct Kept {
        const tf::SaveStore* store = nullptr;
        std::uint64_t edits = 0;
        bool on = false;
    };
    thread_local Kept kept;
    const tf::SaveStore& store = engine.saveStore();
    // The store's address is compared as well as its stamp, so one engine's answer is not handed
    // to another whose stamp happens to be equal.
    if (kept.store != &store || kept.edits != store.editStamp())
        kept = {&store, store.editStamp(), store.GetBool(kLargeTextKey, false)};
    return kept.on;
}

void Preferences::SetLargeText(tf::Engine& engine, bool on)
{
    engine.saveStore().SetBool(kLargeTextKey, on);
    ++version_;
}

std::string Preferences::EnvironmentLocale()
{
    // A variable set to nothing counts as unset, so an empty LC_ALL still lets LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

std::string Preferences::MatchLocale(const std::string& locale)
{
    std::string code;
    for (char c : locale) {
        // The cast matters: isalpha is undefined for the negative values a plain char can hold.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const TextLanguage& l : Texts::Table().languages)
        if (l.code == code) return code;
    return {};
}

std::string Preferences::Language(tf::Engine& engine)
{
    const std::string saved = engine.saveStore().GetRecord<std::string>(kLanguageKey, std::string());
    // A saved code the table does not list is passed over but stays in the store.
    if (!MatchLocale(saved).empty()) return MatchLocale(saved);
    const std::string fromSystem = MatchLocale(system.locale);
    if (!fromSystem.empty()) return fromSystem;
    const auto& languages = Texts::Table().languages;
    return languages.empty() ? std::string("en") : languages.front().code;
}

void Preferences::SetLanguage(tf::Engine& engine, const std::string& code)
{
    if (MatchLocale(code).empty()) return;
    engine.saveStore().SetRecord(kLanguageKey, nlohmann::json(code));
    ++version_;
    Texts::SetLanguage(code);
}

void Preferences::Apply(tf::Engine& engine)
{
    const bool calm = ReduceMotion(engine);
    // Both cases assign, so turning calm off restores full scales and empties the quiet list.
    engine.tweens().jumpScale = calm ? kCalmJumpScale : 1.0f;
    engine.tweens().punchScale = calm ? kCalmPunchScale : 1.0f;
    tf::ParticleEffect::quiet = calm ? CalmQuietEffects() : std::vector<std::string>{};
    Texts::SetLanguage(Language(engine));
}

} // namespace tenfold
