// Writes the star thresholds the balance tool measured into the levels file, as a member
// "stars": [two, three] beside each level's difficulty, leaving every other byte of the
// hand-laid file as it was.
#pragma once

#include <map>
#include <string>

#include "config/Stars.h"

namespace tenfold {

// `text` with the thresholds of the levels in `byLevel` (1-based) put in place of any they had.
// False with a message, and `text` unchanged, when the file is not a levels file this can edit.
bool PlaceStarThresholds(std::string& text, const std::map<int, StarThresholds>& byLevel, std::string& error);

} // namespace tenfold
