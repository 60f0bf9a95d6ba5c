// Coin flights: the merge hop (membership moves at the call, the hop follows its delay and lands
// in the receiver's next slot) and the gift hop of a special coin.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/tween/Easing.h"
#include "support/MergeFixture.h"

namespace tenfold::boardtest {
namespace {

// Drives coins between stacks on a fixture board and steps the host frame by frame to compare the
// bookkeeping at the call with the state at landing. Hop or JumpCoin moves a coin from the
// source's list to the target's at once, so tests take the next coin from CoinsList.back() after
// the call before. The flight then runs under the host's steps, and checkCoinStatus or
// is_reachePos tells when it is over. Merge batches share a PossibleListData that must be marked
// as started first. GiftBench sets up the other path, SplJumpCoin, with a coin that is in no
// stack's list.
constexpr int kRed = 1;

// Counts the whole frames needed to cover a time, rounding up. The 1e-6 absorbs floating-point
// noise: a quotient of 24.0000001 gives 24, where a bare ceil would give 25.
int Frames(double seconds) { return static_cast<int>(std::ceil(seconds / BoardFixture::kDt - 1e-6)); }

// Supplies JumpCoin with a fixed linear ease and no rotation, so a test names just the timing and
// batch arguments it cares about. The defaults describe a lone hop: no final stack, no group and
// no callback.
void Hop(Coin& coin, Container& to, float delay = 0, float duration = 0.18f, bool islast = false,
         bool isLastContainer = false, Container* finalStack = nullptr, std::shared_ptr<PossibleListData> P = nullptr,
         std::function<void()> callback = nullptr)
{
    coin.JumpCoin(&to, 3, tf::Ease::Linear, delay, duration, false, islast, isLastContainer, finalStack, std::move(P),
                  std::move(callback));
}

TEST(CoinFlight, TheCountsMoveWhenTheFlightStartsNotWhenItLands)
{
    MergeFixture f;
    Container* source = f.Place(0, 5, kRed, 2);
    Container* target = f.Place(3, 5, kRed, 1);
    Coin* first = source->CoinsList.back().get();
    const tf::Vec3 before = first->transform().position();

    Hop(*first, *target);
    EXPECT_EQ(source->CoinData.Coin_Amount, 1);
    EXPECT_EQ(source->counter, 1);
    EXPECT_EQ(target->CoinData.Coin_Amount, 2);
    EXPECT_EQ(target->counter, 2) << "the receiver's next slot is taken";
    // The list changes with the counts, which is why the second hop below can take the source's
    // new back coin straight away.
    EXPECT_EQ(target->CoinsList.back(), first);
    EXPECT_EQ(first->transform().parent(), target->ItemHoldPos);
    EXPECT_TRUE(tf::NearlyEqual(first->transform().position(), before)) << "re-parented where it stands";
    EXPECT_TRUE(first->is_moving);
    EXPECT_FALSE(first->is_reachePos);
    EXPECT_EQ(first->_CurrentContainer, source) << "the hop has not begun";

    Coin* second = source->CoinsList.back().get();
    Hop(*second, *target);
    // Two coins minus two hops leaves none, so the source is retired by the second call itself,
    // before a frame has run.
    EXPECT_TRUE(source->isEmpty) << "the emptied source retires while its coins are still on their way";
    EXPECT_FALSE(source->gameObject().activeSelf());
    EXPECT_FALSE(f.Cell(0, 5)->itemAdded);
    EXPECT_TRUE(second->is_moving);
    // The coin already hangs under the target's holder. Had it stayed a child of the source,
    // switching the source off would have hidden it in mid-flight.
    EXPECT_TRUE(second->gameObject().activeInHierarchy());

    ASSERT_TRUE(f.host.RunUntil([&] { return target->checkCoinStatus(); }, 1));
    EXPECT_EQ(first->_CurrentContainer, target);
    // A slot's height is the receiver's count before the call times the gap: the target held one
    // coin, so the first lands at 1 x 0.35 and the second at 2 x 0.35.
    EXPECT_TRUE(tf::NearlyEqual(first->transform().localPosition(), {0, 0.35f, 0}));
    EXPECT_TRUE(tf::NearlyEqual(second->transform().localPosition(), {0, 0.7f, 0}));
}

TEST(CoinFlight, AHopBeginsAfterItsDelayAndLandsAfterItsDuration)
{
    struct Case {
        float delay;
        float duration;
        // Passed straight to JumpCoin; the angle check in the loop expects zero rotation whether
        // this is true or false.
        bool useRotation;
    };
    for (const Case c : {Case{0, 0.18f, false}, Case{0, 0.4f, true}, Case{0.05f, 0.4f, false}, Case{0.05f, 0.18f, true},
                         Case{0, 0.2f, false}}) {
        MergeFixture f;
        Container* source = f.Place(0, 5, kRed, 3);
        Container* target = f.Place(3, 5, kRed, 1);
        Coin* coin = source->CoinsList.back().get();
        const tf::Vec3 at = coin->transform().position();
        coin->JumpCoin(target, 7, tf::Ease::OutQuart, c.delay, c.duration, c.useRotation, false, false, nullptr,
                       nullptr, nullptr);

        int began = 0, landed = 0;
        // Stops at the landing or after 120 frames. A coin that never lands leaves landed at 0,
        // which the frame check after the loop reports.
        for (int frame = 1; frame <= 120 && !landed; ++frame) {
            f.host.Step();
            // Tested before the waiting check, so the frame in which the hop starts is no longer
            // required to show the coin at its old position.
            if (!began && coin->_CurrentContainer == target) began = frame;
            if (!began) {
                EXPECT_TRUE(tf::NearlyEqual(coin->transform().position(), at)) << "waits in place, frame " << frame;
                EXPECT_TRUE(coin->is_moving);
            }
            if (coin->is_reachePos) landed = frame;
            EXPECT_TRUE(tf::NearlyEqual(coin->transform().localEulerAngles(), tf::Vec3::Zero())) << "coins never turn";
        }
        // A zero delay still needs one step: the call only queues the hop, and the first frame
        // begins it.
        EXPECT_EQ(began, std::max(1, Frames(c.delay))) << c.delay << " / " << c.duration;
        // Delay and duration are added before rounding. Rounding them apart could count a partial
        // frame twice.
        EXPECT_EQ(landed, Frames(static_cast<double>(c.delay) + c.duration)) << c.delay << " / " << c.duration;
        EXPECT_FALSE(coin->is_moving);
        EXPECT_TRUE(tf::NearlyEqual(coin->transform().localPosition(), {0, 0.35f, 0}));
    }
}

TEST(CoinFlight, SuccessiveHopsIntoAStackTakeItsSlotsInCallOrder)
{
    MergeFixture f;
    Container* source = f.Place(0, 5, kRed, 3);
    Container* target = f.Place(3, 5, kRed, 4);
    // Read before the hops, since each call raises it. With four coins in the target the expected
    // heights are 4h, 5h and 6h.
    const int k = target->counter;
    std::vector<Coin*> order;
    for (int i = 0; i < 3; ++i) {
        Coin* coin = source->CoinsList.back().get();
        order.push_back(coin);
        // The hops start at 0, 0.05 and 0.1 s and last 0.18 s, so they overlap in the air. Slots
        // must therefore come from the order of the calls, not from the landings.
        Hop(*coin, *target, 0.05f * static_cast<float>(i));
    }
    ASSERT_TRUE(f.host.RunUntil([&] { return target->checkCoinStatus(); }, 1));
    const float h = f.gm->GameData.CoinHeightgap;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(order[static_cast<size_t>(i)]->transform().localPosition().y, h * static_cast<float>(k + i), 1e-5f);
}

TEST(CoinFlight, TheLastCoinOfAFinalBatchEndsTheMergeOnceTheStackHasSettled)
{
    MergeFixture f;
    Container* source = f.Place(0, 5, kRed, 2);
    Container* target = f.Place(3, 5, kRed, 8);
    // Set by hand because the coins are sent directly here. It gives the settle test a lock to
    // release.
    target->is_InSorting = true;
    auto P = std::make_shared<PossibleListData>();
    P->P_Con_List = {source, target};
    f.gm->merges().MarkStarted(P);
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    // Both coins belong to the last container and name the same final stack; they differ in islast
    // alone, so the single callback can be traced to the second coin.
    Hop(*source->CoinsList.back(), *target, 0, 0.18f, false, true, target, P, count);
    Hop(*source->CoinsList.back(), *target, 0, 0.18f, true, true, target, P, count);

    // Returns on the frame in which the coins have landed, which exposes the short state between
    // landing and settling that the next checks look at.
    ASSERT_TRUE(f.host.RunUntil([&] { return target->checkCoinStatus(); }, 1));
    EXPECT_EQ(calls, 1) << "only the batch's last coin calls back";
    EXPECT_TRUE(target->is_InSorting) << "the merge holds the final stack until its settle test";
    EXPECT_EQ(MergeFixture::Label(*target), "10");
    EXPECT_EQ(f.gm->CurrentlyMerging.size(), 1u) << "the settle test waits a frame";
    f.host.Step();
    EXPECT_FALSE(target->is_InSorting);
    // CurrentlyMerging holds merge groups, while Currently_Merging_List below holds stacks being
    // completed. Eight coins plus two make ten, so the target leaves the first with its group and
    // enters the second.
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
    EXPECT_TRUE(target->isMerging) << "ten coins: completion has begun";
    ASSERT_EQ(f.gm->Currently_Merging_List.size(), 1u);
    EXPECT_EQ(f.gm->Currently_Merging_List[0], target);
}

// A group's merge ends at its first settle test. A later one of the same group finds its final
// stack taken into a new group meanwhile (marked as that group's tree marks it) and leaves it be.
TEST(CoinFlight, ALaterSettleTestOfAnEndedGroupLeavesItsStackAlone)
{
    MergeFixture f;
    Container* source = f.Place(0, 5, kRed, 2);
    Container* target = f.Place(3, 5, kRed, 4);
    Container* newParent = f.Place(4, 5, kRed, 1);
    target->is_InSorting = true;
    auto P = std::make_shared<PossibleListData>();
    f.gm->merges().MarkStarted(P);
    // Four coins plus one, and later plus another, stay below ten, so completion cannot interfere
    // with the marks under test.
    Hop(*source->CoinsList.back(), *target, 0, 0.18f, true, true, target, P, [] {});
    ASSERT_TRUE(f.host.RunUntil([&] { return f.gm->CurrentlyMerging.empty(); }, 1));
    EXPECT_FALSE(target->is_InSorting);
    target->is_InSorting = true;
    target->Main_Parent_Container = newParent;
    // Reuses the group that has already ended, so its last coin triggers a second settle test for
    // the same P.
    Hop(*source->CoinsList.back(), *target, 0, 0.18f, true, true, target, P, [] {});
    // Half a second covers the 0.18 s flight and the settle test a frame later; both marks must
    // survive it.
    f.host.RunFor(0.5);
    EXPECT_TRUE(target->is_InSorting);
    EXPECT_EQ(target->Main_Parent_Container.get(), newParent);
}

TEST(CoinFlight, AFinalCoinThatLandedElsewhereRestartsNothing)
{
    MergeFixture f;
    Container* source = f.Place(0, 5, kRed, 1);
    Container* target = f.Place(3, 5, kRed, 9);
    Container* expected = f.Place(5, 5, kRed, 2);
    auto P = std::make_shared<PossibleListData>();
    f.gm->merges().MarkStarted(P);
    // The coin flies to target but names expected as the final stack. Target reaches 9 + 1 = 10, a
    // count that would otherwise begin completion, so isMerging staying false shows that the
    // mismatch stops it.
    Hop(*source->CoinsList.back(), *target, 0, 0.18f, true, true, expected, P, [] {});
    f.host.RunFor(0.5);
    EXPECT_TRUE(f.log().Contains("Contin Faild"));
    EXPECT_EQ(f.gm->CurrentlyMerging.size(), 1u);
    EXPECT_FALSE(target->isMerging);
}

// Holds a full giver of ten, a receiver of another colour and a loose gift coin of the receiver's
// colour, placed where the giver's top coin stands.
struct GiftBench {
    explicit GiftBench(int receiverCoins)
    {
        from = f.Place(0, 5, kRed, 10);
        to = f.Place(1, 5, 2, receiverCoins);
        tf::GameObject* obj = tf::Instantiate(f.gm->CoinPrefab, from->CoinsList.back()->transform().position());
        gift = obj->GetComponent<Coin>();
        // The coin comes straight from the prefab, so its manager and its starting container are
        // wired by hand. InitCoin names the giver without adding the coin to the giver's count.
        gift->_gridManager = f.gm;
        gift->InitCoin(ContainerCoinData{2, 1}, from);
    }
    MergeFixture f;
    Container* from = nullptr;
    Container* to = nullptr;
    Coin* gift = nullptr;
};

TEST(CoinFlight, AGiftCoinJoinsItsReceiverAtOnceAndTestsItOnLanding)
{
    // Three coins become four and stay a normal stack; nine become ten and start completion.
    for (int receiverCoins : {3, 9}) {
        GiftBench b(receiverCoins);
        int calls = 0;
        b.gift->SplJumpCoin(b.to, 6, 0.2f, true, true, [&calls] { ++calls; });
        EXPECT_EQ(b.to->CoinData.Coin_Amount, receiverCoins + 1);
        EXPECT_EQ(b.from->CoinData.Coin_Amount, 10) << "the gift was never one of the giver's coins";
        EXPECT_TRUE(b.from->is_Sorting && b.to->is_Sorting);

        b.f.host.Step();
        // An ASSERT because the lines below dereference the particle.
        ASSERT_TRUE(b.gift->SparksParticle) << "the short trail comes as the hop begins";
        EXPECT_TRUE(b.gift->SparksParticle->playing);
        EXPECT_EQ(b.gift->TrailRenderer->material.name, "trail-2");

        // One frame has already been stepped, so this brings the total to exactly Frames(0.2), the
        // landing frame.
        b.f.host.StepFrames(Frames(0.2) - 1);
        EXPECT_TRUE(b.gift->is_reachePos) << receiverCoins;
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(b.to->is_Sorting);
        EXPECT_TRUE(b.from->is_Sorting) << "the completing stack stays locked on its way out";
        EXPECT_FALSE(b.gift->SparksParticle->playing);
        EXPECT_EQ(MergeFixture::Label(*b.to), std::to_string(receiverCoins + 1));
        // Completion is visible on the landing frame itself, whereas a merge batch needs one more
        // step for its settle test.
        EXPECT_EQ(b.to->isMerging, receiverCoins + 1 >= 10) << receiverCoins;
    }
}

TEST(CoinFlight, AGiftAskedOfAFlyingCoinIsIgnored)
{
    GiftBench b(3);
    // Stands in for a hop in progress; this flag is what makes SplJumpCoin turn the request down.
    b.gift->is_moving = true;
    bool called = false;
    b.gift->SplJumpCoin(b.to, 6, 0.2f, true, true, [&called] { called = true; });
    b.f.host.RunFor(0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(b.to->CoinData.Coin_Amount, 3);
    // A refused gift must not lock either stack, because no landing would follow to unlock them.
    EXPECT_FALSE(b.to->is_Sorting);
    EXPECT_FALSE(b.from->is_Sorting);
}

} // namespace
} // namespace tenfold::boardtest
