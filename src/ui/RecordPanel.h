// The player's record, shown from the settings: levels played and won with the win rate, tens
// completed, the run of wins and the best run, stars collected. It reads the save each time it
// opens and stands over the game until closed.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tf {
class Engine;
class GameObject;
class Text;
} // namespace tf

namespace tenfold {

// What the panel shows; the save keeps it (the scene gives the panel a way to read it).
struct RecordFigures {
    int played = 0;
    int won = 0;
    int tens = 0;
    int streak = 0;
    int bestStreak = 0;
    int stars = 0;
};

inline constexpr const char* kRecordPanelObject = "RecordPanel";
inline constexpr const char* kRecordCloseButtonObject = "RecordCloseButton";

class RecordPanel : public tf::Component {
public:
    tf::Ref<tf::GameObject> body;
    tf::Ref<tf::Text> lines;
    std::function<RecordFigures()> read;

    // Shows the record as `read` gives it now.
    void Open();
    void Close();
    bool IsOpen() const;
    // The record's words in the player's language.
    void Show(const RecordFigures& record);
};

// Builds the panel, closed, on a canvas of its own above the HUD.
RecordPanel* BuildRecordPanel(tf::Engine& engine);

} // namespace tenfold
