// A stack's coins: filling, adding and removing, slots, the count label, and the stack's
// destruction once its last coin is gone.
#include <gtest/gtest.h>

#include "platform/core/MeshRenderer.h"
#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// The label on each coin, bottom to top; "" where hidden.
std::vector<std::string> Labels(const Container& stack)
{
    std::vector<std::string> out;
    for (const auto& c : stack.CoinsList) out.push_back(c->CoinNo_Text->labelVisible ? c->CoinNo_Text->label : "");
    return out;
}

TEST(ContainerCoins, FillingStacksCoinsAboveTheAnchorAndLabelsTheTop)
{
    BoardFixture f;
    // Place takes column, row, colour and coin count, so this is a stack of three coins of colour
    // 2. The same count then has to show up in three places: the coin list, counter and
    // Coin_Amount.
    Container* stack = f.Place(2, 5, 2, 3);
    ASSERT_EQ(stack->CoinsList.size(), 3u);
    EXPECT_EQ(stack->counter, 3);
    EXPECT_EQ(stack->CoinData.Coin_Amount, 3);
    const tf::Vec3 anchor = stack->ItemHoldPos->position();
    for (int i = 0; i < 3; ++i) {
        const Coin* coin = stack->CoinsList[static_cast<size_t>(i)].get();
        EXPECT_EQ(coin->transform().parent(), stack->ItemHoldPos);
        // Coin i sits i times 0.35 above the anchor, so the three coins stand at 0, 0.35 and 0.7.
        EXPECT_TRUE(
            tf::NearlyEqual(coin->transform().position(), anchor + tf::Vec3{0, 0.35f * static_cast<float>(i), 0}));
        EXPECT_EQ(coin->_CurrentContainer, stack);
        EXPECT_EQ(coin->CoinID(), 2);
        EXPECT_EQ(coin->_CoinMesh->material.name, "coin-2");
    }
    EXPECT_EQ(Labels(*stack), (std::vector<std::string>{"", "", "3"}));
    // No frame has run yet, so a freshly filled stack has to count as settled at once, with its
    // coins already in their slots and not flying to them.
    EXPECT_TRUE(stack->checkCoinStatus());
    f.host.Step();
    EXPECT_EQ(Labels(*stack), (std::vector<std::string>{"", "", "3"})) << "the coins' own start-up keeps the label";
}

TEST(ContainerCoins, AFreshStackStartsQuietAndHidesItsVisual)
{
    BoardFixture f;
    // The last argument is the coin count. Zero gives a stack that holds nothing, yet isEmpty
    // stays false, because that flag marks a stack that has lost its last coin and not one that
    // never had any.
    Container* stack = f.Loose(1, 1, 0);
    EXPECT_TRUE(stack->CoinsList.empty());
    EXPECT_EQ(stack->counter, 0);
    EXPECT_FALSE(stack->visual->activeSelf());
    EXPECT_FALSE(stack->isDraggable);
    EXPECT_FALSE(stack->isEmpty);
    EXPECT_TRUE(stack->CanMoveLeft);
    EXPECT_TRUE(stack->CanMoveRight);
    EXPECT_EQ(stack->Target_Grid_MovePos, tf::Vec3::Zero());
    EXPECT_TRUE(stack->checkCoinStatus()) << "an empty stack is settled";
    // Six seconds is longer than the five an emptied stack lingers before it is destroyed, so a
    // retirement wrongly begun at start-up would have run its course by now.
    f.host.RunFor(6);
    EXPECT_FALSE(stack->isEmpty) << "a stack never filled is not retired";
}

TEST(ContainerCoins, AddingAndRemovingKeepTheCountAndTheSlots)
{
    BoardFixture f;
    Container* giver = f.Place(0, 5, 1, 2);
    Container* taker = f.Place(1, 5, 1, 1);
    Coin* coin = giver->CoinsList.back().get();

    // Asking for a position also claims it: counter goes from 1 to 2 before any coin is added. The
    // result is relative to the anchor, so with one coin held the next slot is 1 times 0.35 up.
    const tf::Vec3 slot = taker->GetNewCoinPos();
    EXPECT_TRUE(tf::NearlyEqual(slot, {0, 0.35f, 0}));
    EXPECT_EQ(taker->counter, 2);
    // The giver still lists the coin here. Adding to one stack does not remove from the other, so
    // a transfer needs both calls.
    taker->AddCoin(coin);
    taker->AddCoin(coin);
    EXPECT_EQ(taker->CoinsList.size(), 2u);
    EXPECT_EQ(taker->CoinData.Coin_Amount, 2) << "a coin already held is not counted twice";

    giver->RemoveCoin(coin);
    EXPECT_EQ(giver->CoinsList.size(), 1u);
    EXPECT_EQ(giver->counter, 1);
    EXPECT_EQ(giver->CoinData.Coin_Amount, 1);
    EXPECT_FALSE(giver->isEmpty);

    giver->RemoveCoin(coin); // no longer held: nothing changes
    EXPECT_EQ(giver->counter, 1);
    EXPECT_EQ(giver->CoinData.Coin_Amount, 1);

    // The count label is brought up to date by this call, which leaves it showing on the top coin
    // alone.
    taker->SetCoinText();
    EXPECT_EQ(Labels(*taker), (std::vector<std::string>{"", "2"}));

    // No coin is added between these two calls, so the list size stays the same while the slot
    // still rises by 0.35. The slot follows the claims made, which keeps two coins on their way to
    // one stack from getting the same place.
    const tf::Vec3 next = taker->GetNewCoinPos();
    const tf::Vec3 after = taker->GetNewCoinPos();
    EXPECT_NEAR(after.y - next.y, 0.35f, 1e-5f);
}

TEST(ContainerCoins, TakingTheLastCoinRetiresTheStack)
{
    BoardFixture f;
    Container* stack = f.Place(3, 5, 1, 2);
    CellBase* cell = f.Cell(3, 5);
    // The reference turns false once the stack is destroyed, whereas the raw pointer would dangle.
    // After the last wait in this test only ref may be used.
    const tf::Ref<Container> ref(stack);
    f.gm->merges().Completing(stack);

    stack->RemoveCoin(stack->CoinsList.back().get());
    EXPECT_FALSE(stack->isEmpty);
    EXPECT_TRUE(cell->itemAdded);

    // No frame runs between this call and the checks below, so the removal of the last coin must
    // itself free the cell, take the stack off the manager's lists and hide it. Destruction alone
    // comes later.
    stack->RemoveCoin(stack->CoinsList.back().get());
    EXPECT_TRUE(stack->isEmpty);
    EXPECT_FALSE(cell->itemAdded);
    EXPECT_FALSE(cell->isPosLocked);
    EXPECT_EQ(cell->ObjPlaced, nullptr);
    EXPECT_TRUE(f.gm->All_Containers_inPlayArea.empty());
    EXPECT_TRUE(f.gm->Currently_Merging_List.empty());
    EXPECT_FALSE(stack->gameObject().activeSelf());

    // 4.9 s and then 0.2 s more bracket the five-second delay: the object must still exist at 4.9
    // s and be gone by 5.1 s.
    f.host.RunFor(4.9);
    EXPECT_TRUE(ref);
    f.host.RunFor(0.2);
    EXPECT_FALSE(ref) << "destroyed 5 s after it emptied";
}

TEST(ContainerCoins, ForwardIndicatorFollowsTheTemplateSetting)
{
    for (bool use : {true, false}) {
        BoardSetup setup;
        setup.useForwardIndicators = use;
        BoardFixture f(setup);
        Container* stack = f.Loose(2, 1, 1);
        EXPECT_FALSE(stack->forwardIndicators->activeSelf());
        stack->EnableForwardIndicator();
        // With the setting off, enabling must leave the indicator hidden, so callers can ask for
        // it without looking at the setting first.
        EXPECT_EQ(stack->forwardIndicators->activeSelf(), use);
        stack->DisableForwardIndicator();
        EXPECT_FALSE(stack->forwardIndicators->activeSelf());
    }
}

TEST(ContainerCoins, SettledMeansEveryCoinLandedAndNoneFlying)
{
    BoardFixture f;
    Container* stack = f.Place(0, 5, 1, 3);
    // The fault is put on the middle coin, so a check that looked only at the top or bottom coin
    // would miss it. The two flags are then spoiled one at a time, since either alone must make
    // the stack unsettled.
    Coin* middle = stack->CoinsList[1].get();
    middle->is_moving = true;
    EXPECT_FALSE(stack->checkCoinStatus());
    middle->is_moving = false;
    middle->is_reachePos = false;
    EXPECT_FALSE(stack->checkCoinStatus());
    middle->is_reachePos = true;
    EXPECT_TRUE(stack->checkCoinStatus());
}

TEST(ContainerCoins, ResettingTrailsRemovesEveryCoinsTrail)
{
    BoardFixture f;
    Container* stack = f.Place(0, 5, 1, 2);
    for (const auto& c : stack->CoinsList) c->Spawn_Trail_Short();
    stack->Reset_AllCoin_Trails();
    // Each coin's reference to its trail must be gone at once, while its child objects are counted
    // only after a frame has run.
    for (const auto& c : stack->CoinsList) EXPECT_FALSE(c->TrailRenderer);
    f.host.Step();
    for (const auto& c : stack->CoinsList) EXPECT_EQ(c->transform().childCount(), 2) << "mesh and trail spawn point";
}

} // namespace
} // namespace tenfold::boardtest
