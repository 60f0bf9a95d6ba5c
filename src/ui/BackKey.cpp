#include "ui/BackKey.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "ui/CanvasManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/PanelControl.h"
#include "ui/RecordPanel.h"
#include "ui/SettingUI.h"

namespace tenfold {

void BackKey::OnUpdate()
{
    if (!engine().input().KeyDown(kEscape)) return;
    if (RecordPanel* r = record.get(); r && r->IsOpen()) {
        r->Close();
        return;
    }
    // Back answers an open question with no.
    if (ConfirmDialog* c = confirm.get(); c && c->IsOpen()) {
        c->No();
        return;
    }
    if (SettingUI* s = settings.get(); s && s->SettingsState()) {
        s->DisableSettingHolder();
        return;
    }
    // A won level is not left around its win: the way out goes through it.
    if (CanvasManager* h = hud.get(); h && h->WinComing()) {
        h->LeaveThroughWin();
        return;
    }
    if (home) home();
}

} // namespace tenfold
