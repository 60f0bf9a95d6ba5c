// A fault in a content file, as "file: where: what". The game's content shares the engine's record
// so that tools print every kind of content fault the same way.
#pragma once

#include "platform/assets/ContentError.h"

namespace tenfold {

using ContentError = tf::ContentError;

} // namespace tenfold
