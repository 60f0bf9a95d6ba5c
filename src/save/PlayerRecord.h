// The player's record across levels: levels played and won, tens completed, the current and the
// best run of wins, stars collected. Kept in the save under keys of its own; absent keys read as
// nothing done yet.
#pragma once

#include <string>

namespace tf {
class SaveStore;
}

namespace tenfold {

struct PlayerRecord {
    static constexpr const char* kPlayedKey = "RecordPlayed";
    static constexpr const char* kWonKey = "RecordWon";
    static constexpr const char* kTensKey = "RecordTens";
    static constexpr const char* kStreakKey = "RecordStreak";
    static constexpr const char* kBestStreakKey = "RecordBestStreak";
    static constexpr const char* kStarsKey = "RecordStars";

    int played = 0;
    int won = 0;
    int tens = 0;
    int streak = 0;
    int bestStreak = 0;
    int stars = 0;

    static PlayerRecord Load(const tf::SaveStore& store);
    void Save(tf::SaveStore& store) const;

    // Won levels per level played, 0 before any.
    double WinRate() const { return played > 0 ? static_cast<double>(won) / played : 0.0; }

    // A level decided: `alreadyCounted` when the same play was counted when it was lost (a second
    // chance that then won), so it is not played twice.
    void Won(int tensCompleted, int starsGained, bool alreadyCounted);
    void Lost(int tensCompleted);

    // The most stars level `level` (its number in the content) has earned; 0 before a win.
    static int BestStars(const tf::SaveStore& store, int level);
    // Keeps `stars` as the level's best when it beats it (a replay never lowers it); returns
    // the stars gained over the old best.
    static int RaiseBestStars(tf::SaveStore& store, int level, int stars);
    static std::string StarsKey(int level);
};

} // namespace tenfold
