/*
 * Sharing copies the text to the clipboard through one handler, which reports Failed when SDL
 * refuses it.
 */
#include "platform/hosts/native/NativeShare.h"

#include <SDL.h>

#include <string>

#include "platform/services/Share.h"

namespace tf {

void InstallNativeShare()
{
    SetShareHandler([](const std::string& text) {
        return SDL_SetClipboardText(text.c_str()) == 0 ? ShareResult::Copied : ShareResult::Failed;
    });
}

} // namespace tf
