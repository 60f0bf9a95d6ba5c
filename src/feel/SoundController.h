// The one sound front of the game: every sound the game makes goes through one of its named
// kinds, and none plays while the player has switched sound off. It gives the engine's audio
// service the sound bank on first use (from content/sounds.json), and one instance lives across
// every scene load, as the haptic front does.
#pragma once

#include <array>
#include <cstddef>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"

namespace tenfold {

enum class Sound {
    Pick,      // a piece picked up for the drag
    Shoot,     // a piece released into the board
    Land,      // a shot stack reaching its cell
    Transfer,  // one coin hopping to another stack; pitch rises with the receiver's count
    Complete,  // a stack reaching ten
    Fly,       // a completed ten rising to fly to its counter
    Smoke,     // a completed ten that no counter wants, gone in smoke
    Arrive,    // the carrier reaching its counter
    TargetMet, // a counter reaching zero
    Gift,      // a gift coin springing to a neighbour
    BoardFail, // the fail panel, board full
    PieceFail, // the fail panel, no pieces left
    Win,       // the win panel's fanfare
    Reward,    // each reward coin counted in; pitch rises with the count
    Button,    // a button press
    MapNext,   // the map's next icon lighting up
    Confirm,   // sound switched on
};

inline constexpr std::size_t kSoundKinds = static_cast<std::size_t>(Sound::Confirm) + 1;

// The kind's name in the sound bank: "pick", "shoot", ..., "target_met", "map_next".
const char* SoundName(Sound sound);

class SoundController : public tf::Component {
public:
    // The save-store key of the player's switch; absent means on.
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kObjectName = "SoundController";

    bool SoundOn = true;

    // The live front; one is made on first use, so that every caller can rely on it.
    static SoundController& Instance();
    static bool HasInstance() { return tf::Locator<SoundController>::Has(); }

    // Reads the switch, then keeps this object as the instance or removes it as a second one.
    void OnCreate() override;

    // Plays the kind; `step` raises the pitch of kinds that follow a count (0 is the base pitch).
    void Play(Sound sound, int step = 0);
    // The switch: off silences everything at once, on plays a short confirmation.
    void SetSoundOn(bool on);

private:
    void Adopt();
    // Gives the audio service the bank when it has none, and looks up each kind in it.
    void TakeBank();

    std::array<tf::SoundId, kSoundKinds> ids_{};
};

} // namespace tenfold
