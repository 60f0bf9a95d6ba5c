#include "platform/services/Share.h"

#include <utility>

namespace tf {

namespace {
ShareHandler gHandler;
std::string gLast;
} // namespace

void SetShareHandler(ShareHandler handler) { gHandler = std::move(handler); }

ShareResult ShareText(const std::string& text)
{
    gLast = text;
    // Kept only: as a clipboard would, from where the player sees nothing.
    if (!gHandler) return ShareResult::Copied;
    return gHandler(text);
}

const std::string& LastSharedText() { return gLast; }
void ForgetSharedText() { gLast.clear(); }

} // namespace tf
