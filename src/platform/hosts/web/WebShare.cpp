#include "platform/hosts/web/WebShare.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/services/Share.h"
#include "platform/services/Today.h"

namespace {

// 1: the share sheet opened; 2: sent to the clipboard; 0: neither is there. Both finish later,
// and a sheet the player closes is no fault. The sheet only on a touch screen: a desktop
// browser's sheet is a detour where the clipboard is what its player wants.
EM_JS(int, tf_share_text, (const char* text), {
    var t = UTF8ToString(text);
    window.tenfoldShared = t;
    var touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    if (touch && navigator.share) {
        navigator.share({text : t}).catch(function(e){});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function(e) { console.warn("Share: clipboard refused: " + e); });
        return 2;
    }
    return 0;
});

EM_JS(char*, tf_share_fixed_day, (), {
    var v = new URLSearchParams(location.search).get("daily");
    if (!v) return 0;
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    stringToUTF8(v, out, size);
    return out;
});

} // namespace

namespace tf {

void InstallWebShare()
{
    SetShareHandler([](const std::string& text) {
        switch (tf_share_text(text.c_str())) {
        case 1:
            return ShareResult::Shared;
        case 2:
            return ShareResult::Copied;
        default:
            return ShareResult::Failed;
        }
    });
    if (char* fixed = tf_share_fixed_day()) {
        CalendarDay d;
        if (ParseCalendarDay(fixed, d)) FixToday(d);
        std::free(fixed);
    }
}

} // namespace tf
