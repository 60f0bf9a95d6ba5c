// A board set up for merges with the game's whole interface built over it: the HUD with its
// target counters, the goal panel and the result panels. The tutorial flag is off, so nothing
// deals by itself; tests open panels and press buttons directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/assets/GameSignal.h"
#include "platform/ui/Button.h"
#include "support/MergeFixture.h"
#include "ui/CanvasManager.h"
#include "ui/GameHudLayout.h"
#include "ui/PanelControl.h"
#include "ui/TargetCoinStack.h"

namespace tenfold::boardtest {

inline TargetCoinData Target(int colour, int count)
{
    TargetCoinData t;
    t.CoinTypeNeeded.ColorNo = colour;
    t.CoinTypeNeeded.UiStackImage = "stack-" + std::to_string(colour);
    t.Count = count;
    return t;
}

inline BoardSetup WithTargets(std::vector<TargetCoinData> targets, BoardSetup setup = {})
{
    setup.levels[0].TargetCoins = std::move(targets);
    return setup;
}

class HudFixture : public MergeFixture {
public:
    explicit HudFixture(std::vector<TargetCoinData> targets, BoardSetup setup = {})
        : MergeFixture(WithTargets(std::move(targets), std::move(setup)))
    {
        onboarded.Set(false);
        gm->TotalCoins = &coins;
        gm->MergeComplete = &mergeComplete;
        tf::Engine& e = engine();
        e.BeginConstruction();
        hud = BuildGameHud(e, *gm);
        hud->LevelShowNo = &levelShowNo;
        e.EndConstruction();
        host.Step();
    }

    TargetCoinStack& Counter(size_t i) { return *hud->allTargets.at(i); }
    PanelControl& Win() { return *hud->Winpanel; }
    PanelControl& Fail() { return *hud->FailPanel; }

    // The button of that name, when it is shown and takes presses.
    tf::Button* Pressable(const char* name)
    {
        tf::GameObject* obj = engine().FindObject(name);
        tf::Button* button = obj ? obj->GetComponent<tf::Button>() : nullptr;
        return button && button->IsInteractable() ? button : nullptr;
    }
    // A completed ten reaching counter i, as the rules count it.
    void Land(int i)
    {
        gm->CarrierStarted();
        gm->CarrierLanded(i);
    }
    bool RunUntilPressable(const char* name, double limit = 5)
    {
        return host.RunUntil([this, name] { return Pressable(name) != nullptr; }, limit);
    }

    tf::SharedInt coins{"TotalCoins", 0};
    tf::SharedInt levelShowNo{"LevelShowNo", 1};
    tf::GameSignal mergeComplete{"MergeComplete"};
    CanvasManager* hud = nullptr;
};

} // namespace tenfold::boardtest
