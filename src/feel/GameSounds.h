// The sounds the board, the HUD, the panels and the map play, each a one-line call at the place
// its event happens, through the sound front so that the player's switch governs every one.
#pragma once

#include "feel/SoundController.h"

namespace tenfold::sound {

inline void Play(Sound s, int step = 0) { SoundController::Instance().Play(s, step); }

inline void Pick() { Play(Sound::Pick); }
inline void Land() { Play(Sound::Land); }
// The receiving stack's count after the coin joined it: the higher the stack, the higher the note.
inline void Transfer(int receiverCount) { Play(Sound::Transfer, receiverCount - 1); }
inline void Complete() { Play(Sound::Complete); }
inline void Fly() { Play(Sound::Fly); }
inline void Smoke() { Play(Sound::Smoke); }
inline void TargetMet() { Play(Sound::TargetMet); }
inline void Gift() { Play(Sound::Gift); }
// 0 board full, 1 no pieces left.
inline void Fail(int failId) { Play(failId == 0 ? Sound::BoardFail : Sound::PieceFail); }
inline void Win() { Play(Sound::Win); }
// The reward coins counted in so far, from 1.
inline void Reward(int counted) { Play(Sound::Reward, counted - 1); }
inline void Button() { Play(Sound::Button); }
inline void MapNext() { Play(Sound::MapNext); }

} // namespace tenfold::sound
