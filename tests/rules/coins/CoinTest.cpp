// One coin: its creation and colour, its count label, its trails and its scale punch.
#include <gtest/gtest.h>

#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// Makes single coins beside an empty loose stack and checks their looks without any flight or
// merge. CoinBench holds the board and the stack, and its Make runs the two creation steps in
// order: the dealer produces the coin, then InitCoin ties it to its record and stack. Trail tests
// compare the coin's tracked references with the trail children actually hanging on it, because
// the two can differ. Destroyed trails are counted only after a host step.
struct CoinBench {
    BoardFixture f;
    Container* stack = f.Loose(2, 1, 0);

    // Both steps receive the same record, so colour and amount can't disagree. The coin hangs
    // under the stack's ItemHoldPos but is not added to its CoinsList.
    Coin* Make(int colour, int amount = 1)
    {
        const ContainerCoinData data{colour, amount};
        Coin* coin = f.dealer->GetCoin({1, 2, 3}, stack->ItemHoldPos, data);
        coin->InitCoin(data, stack);
        return coin;
    }
};

// Counts trails by looking at the children, not at the coin's own reference, which knows just one
// of them. Children already marked for destruction are left out.
int TrailChildren(const Coin& coin)
{
    int n = 0;
    for (tf::Transform* child : coin.transform().children())
        if (child->gameObject().GetComponent<tf::TrailRenderer>() && !child->gameObject().IsPendingDestroy()) ++n;
    return n;
}

TEST(CoinRecord, ACoinTakesItsColourFromTheRecordAndIgnoresTheAmount)
{
    CoinBench b;
    // The amount of 5 is deliberately not 1: one call still yields one coin, and only the colour 2
    // shows in its id and material.
    Coin* coin = b.Make(2, 5);
    EXPECT_EQ(coin->CoinID(), 2);
    EXPECT_EQ(coin->_CoinMesh->material.name, "coin-2");
    EXPECT_EQ(coin->_CoinMesh->material.b, 1);
    EXPECT_EQ(coin->_CurrentContainer, b.stack);
    EXPECT_EQ(coin->_gridManager, b.f.gm);
    EXPECT_EQ(coin->transform().parent(), b.stack->ItemHoldPos);
    EXPECT_TRUE(tf::NearlyEqual(coin->transform().position(), {1, 2, 3}));
    EXPECT_FALSE(coin->is_moving);
    EXPECT_TRUE(coin->is_reachePos);
    EXPECT_TRUE(b.stack->CoinsList.empty()) << "making a coin does not put it in a stack";
}

TEST(CoinRecord, TheCountLabelIsHiddenUntilSetAndHidesAgain)
{
    CoinBench b;
    Coin* coin = b.Make(1);
    EXPECT_FALSE(coin->CoinNo_Text->labelVisible);
    coin->SetText(7);
    EXPECT_TRUE(coin->CoinNo_Text->labelVisible);
    EXPECT_EQ(coin->CoinNo_Text->label, "7");
    b.f.host.Step();
    EXPECT_TRUE(coin->CoinNo_Text->labelVisible);
    coin->TurnOffCoinText();
    EXPECT_FALSE(coin->CoinNo_Text->labelVisible);
}

TEST(CoinTrails, EachTrailIsColouredAndOnlyTheNewestIsTracked)
{
    CoinBench b;
    Coin* coin = b.Make(3);
    coin->DestroyTrail_Instant(); // none yet: nothing happens
    EXPECT_EQ(TrailChildren(*coin), 0);

    coin->Spawn_Trail_Short();
    // Keeps the plain pointer because the next spawn overwrites the coin's reference, after which
    // this trail can be reached only as a child.
    tf::TrailRenderer* first = coin->TrailRenderer.get();
    coin->Spawn_Trail_Long();
    tf::TrailRenderer* second = coin->TrailRenderer.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(TrailChildren(*coin), 2) << "an earlier trail stays on the coin";
    EXPECT_EQ(second->material.name, "trail-3");
    EXPECT_GT(second->time, first->time) << "the long trail lingers longer";
    ASSERT_TRUE(coin->SparksParticle);
    EXPECT_EQ(&coin->SparksParticle->gameObject().transform(), second->gameObject().transform().GetChild(0));
    EXPECT_EQ(coin->SparksParticle->startColor.name, "coin-3");
    EXPECT_TRUE(tf::NearlyEqual(second->transform().position(), coin->Trail_Spawn_Pos->position()));

    coin->DestroyTrail_Instant();
    EXPECT_FALSE(coin->TrailRenderer);
    EXPECT_FALSE(coin->SparksParticle);
    b.f.host.Step();
    EXPECT_EQ(TrailChildren(*coin), 1);
    // Confirms which trail survived: the short one spawned first, as the destroy call removed just
    // the tracked long one.
    EXPECT_EQ(&coin->transform().children().back()->gameObject(), &first->gameObject());
    coin->DestroyTrail_Instant(); // the older one is no longer tracked
    b.f.host.Step();
    EXPECT_EQ(TrailChildren(*coin), 1);
}

TEST(CoinTrails, TheShotPunchSwellsTheCoinAndSettlesBack)
{
    CoinBench b;
    Coin* coin = b.Make(1);
    coin->Scale_Animation_Shot();
    // Starts at the resting scale and keeps the peak over six frames, so the test does not depend
    // on which frame the punch is largest in.
    float largest = 1;
    for (int i = 0; i < 6; ++i) {
        b.f.host.Step();
        largest = std::max(largest, coin->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    b.f.host.RunFor(0.1);
    EXPECT_TRUE(tf::NearlyEqual(coin->transform().localScale(), tf::Vec3::One()));
}

} // namespace
} // namespace tenfold::boardtest
