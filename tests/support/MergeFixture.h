// A board set up for merges and completions: the board fixture with smoke and star-trail effect
// templates that count their copies, and helpers to read labels, carriers and quiet boards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/services/Haptics.h"
#include "rules/stacks/PossibleListData.h"
#include "support/BoardFixture.h"
#include "ui/CanvasManager.h"
#include "ui/TargetCoinStack.h"

namespace tenfold::boardtest {

// An effect template whose copies are counted as they are made.
inline tf::Template CountedEffect(const std::string& name, std::shared_ptr<int> made)
{
    tf::Template tpl;
    tpl.name = name;
    tpl.build = [name, made](tf::GameObject& root) {
        ++*made;
        root.AddComponent<tf::ParticleEffect>(name, false);
    };
    return tpl;
}

class MergeFixture : public BoardFixture {
public:
    explicit MergeFixture(const BoardSetup& setup = {}) : BoardFixture(setup)
    {
        gm->smokeEffect = CountedEffect("Smoke", smokeMade);
        gm->StarTrail = CountedEffect("StarTrail", starsMade);
    }

    // A HUD target counter for a colour (-1: any colour) standing at a world position, reached
    // through a canvas manager made on first use.
    TargetCoinStack* AddCounter(int colorId, int count, tf::Vec3 at = {-4, 12, 6})
    {
        if (!canvas) {
            canvas = engine().CreateWithComponent<CanvasManager>("CanvasManager");
            canvas->_GridManager = gm;
            gm->CanvasManager = canvas;
        }
        TargetCoinStack* counter = engine().CreateWithComponent<TargetCoinStack>("Counter");
        counter->transform().SetPosition(at);
        TargetCoinData data;
        data.CoinTypeNeeded.ColorNo = colorId;
        data.Count = count;
        counter->InitTarget(data, gm);
        counter->TargetIndex = static_cast<int>(canvas->allTargets.size());
        canvas->allTargets.emplace_back(counter);
        // The rules count the level's targets; the counter only shows one.
        gm->CurrentLevelTargetData.TargetCoins.push_back(data);
        gm->play.Begin(gm->CurrentLevelTargetData.TargetCoins, gm->Puzzles_remaining);
        return counter;
    }

    // The count label a stack shows: its top coin's, or "" when hidden.
    static std::string Label(const Container& stack)
    {
        if (stack.CoinsList.empty() || !stack.CoinsList.back()) return "";
        const tf::MeshRenderer* text = stack.CoinsList.back()->CoinNo_Text;
        return text->labelVisible ? text->label : "";
    }

    // Live carriers flying completed tens, found through their star trails.
    std::vector<tf::GameObject*> Carriers()
    {
        std::vector<tf::GameObject*> out;
        for (tf::ParticleEffect* p : engine().FindObjectsOfType<tf::ParticleEffect>()) {
            tf::Transform* up = p->transform().parent();
            if (p->effect == "StarTrail" && up && up->gameObject().name == "Transfer-Holder")
                out.push_back(&up->gameObject());
        }
        return out;
    }

    std::vector<tf::ParticleEffect*> Smokes()
    {
        std::vector<tf::ParticleEffect*> out;
        for (tf::ParticleEffect* p : engine().FindObjectsOfType<tf::ParticleEffect>())
            if (p->effect == "Smoke") out.push_back(p);
        return out;
    }

    // No merge, transfer or completion is running and nothing is travelling or flying to the HUD.
    bool Quiet() const
    {
        return gm->CheckallContainerStatus() && gm->CheckallContainerMoveStatus() && gm->CurrentlyMerging.empty() &&
               gm->Currently_Merging_List.empty() && !gm->TargetsMoving();
    }

    // Quiet for a tenth of a second on end: a settle routine takes a frame or two to begin packing.
    bool RunUntilQuiet(double limitSeconds = 10)
    {
        int quietFrames = 0;
        return host.RunUntil(
            [this, &quietFrames] {
                quietFrames = Quiet() ? quietFrames + 1 : 0;
                return quietFrames >= 12;
            },
            limitSeconds);
    }

    int TotalCoinsOnBoard() const
    {
        int total = 0;
        for (const tf::Ref<Container>& c : gm->All_Containers_inPlayArea)
            if (c) total += c->CoinData.Coin_Amount;
        return total;
    }

    CanvasManager* canvas = nullptr;
    std::shared_ptr<int> smokeMade = std::make_shared<int>(0);
    std::shared_ptr<int> starsMade = std::make_shared<int>(0);
};

} // namespace tenfold::boardtest
