// Levels made from a seed: each is one of the hand-made levels of the wanted band, recoloured with
// a palette-safe draw of the colours, perhaps mirrored, its dealing weights, half-built stacks
// and piece allowance nudged. The hand-made levels were balanced by measured play, so a variation
// this small keeps its band most of the time; the offline tool measures each one before it ships,
// the game (which has no simulator) takes the first that passes the content checker.
// Everything that decides a level is integer arithmetic on the seed: the same seed gives the same
// level on every host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/Difficulty.h"
#include "config/GameContent.h"
#include "config/LevelData.h"
#include "nlohmann/json.hpp"

namespace tenfold {

// What a level asks of the player beyond stacking; each was introduced by a hand-made level.
enum class LevelIdea { HalfBuilt, UnwantedColours, NeverDealt, AnyColour, ShortColumns, FourCounters, FewPieces };
inline constexpr LevelIdea kLevelIdeas[] = {LevelIdea::HalfBuilt, LevelIdea::UnwantedColours, LevelIdea::NeverDealt,
                                            LevelIdea::AnyColour, LevelIdea::ShortColumns,    LevelIdea::FourCounters,
                                            LevelIdea::FewPieces};

// "half-built", "unwanted-colours", "never-dealt", "any-colour", "short-columns", "four-counters",
// "few-pieces".
const char* LevelIdeaName(LevelIdea idea);
bool ParseLevelIdea(const std::string& name, LevelIdea& out);
// Whether the level shows the idea (a half-built stack stands on its board, and so on).
bool ShowsIdea(const GameContent& content, const LevelData& level, LevelIdea idea);

// The levels drawn by hand, the first of the shipped list; the generated ones that follow them
// are made from these, so adding generated levels never changes what a seed makes.
inline constexpr int kHandMadeLevels = 40;

// One variation, before any check: of a hand-made level (never level 1, the tutorial's) of
// `band` that shows every idea in `ideas`. False with a message when no hand-made level fits.
bool LevelCandidate(const GameContent& content, Difficulty band, std::uint64_t seed,
                    const std::vector<LevelIdea>& ideas, LevelData& out, std::string& error);

// Whether the content checker passes the level (as the second level, so that the tutorial's
// colours are not held against it); the first fault in `why`.
bool PassesContentCheck(const GameContent& content, const LevelData& level, std::string* why = nullptr);

// The first candidate of seeds derived from `seed` that passes the content checker. Cheap: no
// game is played. Falls back to an unvaried hand-made level of the band.
LevelData GenerateLevel(const GameContent& content, Difficulty band, std::uint64_t seed,
                        const std::vector<LevelIdea>& ideas = {});

// The seed of the day's level: a calendar date, the same everywhere.
std::uint64_t DailySeed(int year, int month, int day);
// The day's level: normal, from DailySeed.
LevelData DailyLevel(const GameContent& content, int year, int month, int day);

// The level as an entry of the levels file, keys in the file's order.
nlohmann::ordered_json LevelToJson(const LevelData& level);
// A fingerprint of that entry (FNV-1a over its compact text), for tests that pin what a seed makes.
std::uint64_t LevelDigest(const LevelData& level);

} // namespace tenfold
