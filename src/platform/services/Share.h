// Hands a short text to the player's device to pass on: the host sets how (a share sheet, the
// clipboard). Without a host handler (headless, tools) the text is only kept, for tests to read.
#pragma once

#include <functional>
#include <string>

namespace tf {

enum class ShareResult {
    // A share sheet took it: the device shows its own confirmation.
    Shared,
    // It went to the clipboard: the game says so.
    Copied,
    Failed,
};

using ShareHandler = std::function<ShareResult(const std::string& text)>;

// Replaces the host's handler (an empty one restores the default).
void SetShareHandler(ShareHandler handler);
ShareResult ShareText(const std::string& text);
// The last text handed on, whoever took it.
const std::string& LastSharedText();
void ForgetSharedText();

} // namespace tf
