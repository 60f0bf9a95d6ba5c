// The day's level played from the map: the shared value that carries its date into the game
// scene. Not saved: a daily game in progress is resumed from the level record, which names it.
#pragma once

namespace tenfold {

// The date's day key (20270102); 0 for none.
inline constexpr const char* kDailyDateAsset = "DailyDate";

} // namespace tenfold
