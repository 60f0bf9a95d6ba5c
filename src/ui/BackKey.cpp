/*
 * Acts on Escape once per press: the first matching case returns, so closing the settings over a
 * win panel does not also press Next.
 */
#include "ui/BackKey.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "ui/CanvasManager.h"
#include "ui/PanelControl.h"
#include "ui/SettingUI.h"

namespace tenfold {

void BackKey::OnUpdate()
{
    if (!engine().input().KeyDown(kEscape)) return;
    if (SettingUI* s = settings.get(); s && s->SettingsState()) {
        s->DisableSettingHolder();
        return;
    }
    // A won level is not left without its reward.
    if (CanvasManager* h = hud.get(); h && h->Winpanel && h->Winpanel->is_PanelActive) {
        h->NextButton();
        return;
    }
    // With no home supplied, the key does nothing here.
    if (home) home();
}

} // namespace tenfold
