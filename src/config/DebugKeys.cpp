/*
 * Keeps the answer in one flag, where -1 means undecided: the first Enabled() settles it from the
 * build, unless Set() has already done so.
 */
#include "config/DebugKeys.h"

#include <cstdlib>
#include <cstring>

namespace tenfold::debug_keys {

namespace {

int gDebugKeys = -1;

bool FromBuild()
{
#ifdef NDEBUG
    const char* env = std::getenv("TENFOLD_DEBUG_KEYS");
    return env && std::strcmp(env, "1") == 0;
#else
    return true;
#endif
}

} // namespace

bool Enabled()
{
    if (gDebugKeys < 0) gDebugKeys = FromBuild() ? 1 : 0;
    return gDebugKeys == 1;
}

void Set(bool on) { gDebugKeys = on ? 1 : 0; }

} // namespace tenfold::debug_keys
