/*
 * Checks ray casts against box colliders: which box a ray meets, at what distance and point, and
 * what takes a box out of reach. The fixture gives each test a new engine, places boxes in it and
 * casts through its physics, leaving the latest answer in a shared hit. Most changes to a box are
 * followed by a cast at once, with a step run only where a destruction has to finish. The last
 * part has its own row of boxes and compares casts that reuse a kept answer with casts made
 * afresh.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace tf {
namespace {

constexpr float kDt = 1.0f / 120;

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    // Bound to the engine declared just above, so the engine must stay first: members are
    // initialized in declaration order.
    Physics& physics = engine.physics();

    // A unit-cube collider (unless told otherwise) on a fresh object at a world position.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), int layer = 0,
                     Transform* parent = nullptr)
    {
        GameObject* obj = engine.CreateObject(name, parent);
        obj->layer = layer;
        // Sets the world position, so a box made under a parent still lands at the given point,
        // wherever the parent stands.
        obj->transform().SetPosition(position);
        return obj->AddComponent<BoxCollider>(Vec3{}, size);
    }

    bool Cast(Vec3 origin, Vec3 dir, float maxDistance = Physics::kInfinity, int mask = Physics::kAllLayers)
    {
        // Cleared first so that a hit from an earlier cast cannot pass for this one's; the layer
        // mask test relies on this when it expects a null collider after a miss.
        hit = {};
        return physics.Raycast(origin, dir, maxDistance, mask, hit);
    }

    RaycastHit hit;
};

// The boxes are made in the order far, near, middle, so an answer that followed creation order
// would be wrong. A unit cube at z 5 starts at 5 - 0.5 = 4.5, the expected distance. From z 30
// looking back, the far box is met at its other face: 30 - 15.5 = 14.5.
TEST_F(PhysicsTest, NearestOfSeveralBoxesWhateverTheirCreationOrder)
{
    BoxCollider* far = Box("far", {0, 0, 15});
    BoxCollider* near = Box("near", {0, 0, 5});
    BoxCollider* middle = Box("middle", {0, 0, 10});

    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.object, &near->gameObject());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(NearlyEqual(hit.point, {0, 0, 4.5f}));

    ASSERT_TRUE(Cast({0, 0, 30}, {0, 0, -1}));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FLOAT_EQ(hit.distance, 14.5f);
    EXPECT_TRUE(NearlyEqual(hit.point, {0, 0, 15.5f}));

    // The ray comes in from the side, so only the middle box lies on it.
    ASSERT_TRUE(Cast({-5, 0, 10}, {1, 0, 0}));
    EXPECT_EQ(hit.collider, middle);
    EXPECT_TRUE(NearlyEqual(hit.point, {-0.5f, 0, 10}));
}

// The box named aside spans x 2.5 to 3.5 and so never touches the ray along x 0; it must be
// missing from the list.
TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst)
{
    BoxCollider* c = Box("c", {0, 0, 15});
    BoxCollider* a = Box("a", {0, 0, 5});
    BoxCollider* b = Box("b", {0, 0, 10});
    Box("aside", {3, 0, 7});

    const std::vector<RaycastHit> hits =
        physics.RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_EQ(hits[2].collider, c);
    EXPECT_FLOAT_EQ(hits[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 9.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 14.5f);

    // The near faces lie at 4.5, 9.5 and 14.5, so a reach of 12 leaves the first two.
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 12.0f, Physics::kAllLayers).size(), 2u);
}

TEST_F(PhysicsTest, LayerMaskPicksWhichBoxesCount)
{
    BoxCollider* nearOn3 = Box("near", {0, 0, 5}, Vec3::One(), 3);
    BoxCollider* farOn5 = Box("far", {0, 0, 10}, Vec3::One(), 5);
    BoxCollider* farthestOn31 = Box("farthest", {0, 0, 20}, Vec3::One(), 31);

    struct Case {
        int mask;
        BoxCollider* expected;
    };
    // Where a mask admits several boxes the nearest of them wins, not the lowest layer or the
    // first bit. Layer 31 goes through LayerBit because its bit is the sign bit of a 32-bit int. A
    // mask of 0, or one naming a layer with no box on it, hits nothing.
    const Case cases[] = {
        {Physics::kAllLayers, nearOn3},
        {1 << 3, nearOn3},
        {1 << 5, farOn5},
        {(1 << 5) | (1 << 3), nearOn3},
        {Physics::LayerBit(31), farthestOn31},
        {(1 << 5) | Physics::LayerBit(31), farOn5},
        {1 << 4, nullptr},
        {0, nullptr},
        {Physics::kAllLayers & ~(1 << 3), farOn5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, c.mask), c.expected != nullptr);
        EXPECT_EQ(hit.collider, c.expected);
    }
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerMovesItBetweenMasks)
{
    BoxCollider* box = Box("box", {0, 0, 5}, Vec3::One(), 2);
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1 << 2));
    // No step runs between this write and the casts, so the layer has to be read when the ray is
    // cast and not remembered from the collider's creation.
    box->gameObject().layer = 7;
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1 << 2));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1 << 7));
}

TEST_F(PhysicsTest, MaxDistanceReachesExactlyTheNearFace)
{
    Box("box", {0, 0, 5}); // near face at 4.5
    struct Case {
        float maxDistance;
        bool hits;
    };
    // The reach is inclusive: 4.5 hits and 4.49 does not. From outside the box, a zero or negative
    // reach misses.
    const Case cases[] = {{4.49f, false}, {4.5f, true},  {4.51f, true}, {100.0f, true}, {Physics::kInfinity, true},
                          {0.0f, false},  {-1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("maxDistance " + std::to_string(c.maxDistance));
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, c.maxDistance), c.hits);
    }
}

TEST_F(PhysicsTest, MaxDistanceCanSkipToNoHitButNotToAFartherBox)
{
    Box("near", {0, 0, 5});
    BoxCollider* far = Box("far", {0, 0, 10});
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 20.0f));
    EXPECT_NE(hit.collider, far);
    // With the near box hidden the far one is the nearest, but only within reach.
    GameObject* nearObj = engine.FindObject("near");
    nearObj->SetActive(false);
    // The far box starts at 10 - 0.5 = 9.5, so a reach of 9 finds nothing and 9.5 just touches it.
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 9.0f));
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 9.5f));
    EXPECT_EQ(hit.collider, far);
}

TEST_F(PhysicsTest, DirectionNeedNotBeNormalized)
{
    Box("box", {0, 0, 5});
    for (const float length : {0.01f, 1.0f, 50.0f}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, length}, 4.6f));
        EXPECT_FLOAT_EQ(hit.distance, 4.5f);
        EXPECT_TRUE(NearlyEqual(hit.point, {0, 0, 4.5f}));
    }
    // Diagonal: distances are along the ray, in world units.
    Box("diag", {10, 10, 0});
    ASSERT_TRUE(Cast({0, 0, 0}, {1, 1, 0}, Physics::kInfinity, Physics::kAllLayers));
    // The ray enters the box at (9.5, 9.5, 0), which is 9.5 times sqrt(2), about 13.44, from the
    // origin. The first box starts at z 4.5 and does not touch this ray.
    EXPECT_NEAR(hit.distance, 9.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_TRUE(NearlyEqual(hit.point, {9.5f, 9.5f, 0}));
}

// Four boxes stand before the target, each out of play in its own way: hidden itself, disabled,
// under a hidden parent, or destroyed. If one of them still counted, it would be met first, since
// the target is the farthest.
TEST_F(PhysicsTest, HiddenDisabledAndDestroyedObjectsAreIgnored)
{
    BoxCollider* hidden = Box("hidden", {0, 0, 2});
    BoxCollider* disabled = Box("disabled", {0, 0, 4});
    BoxCollider* underHiddenParent = Box("child", {0, 0, 6}, Vec3::One(), 0, &Box("parent", {50, 50, 50})->transform());
    BoxCollider* destroyed = Box("destroyed", {0, 0, 8});
    BoxCollider* target = Box("target", {0, 0, 10});

    hidden->gameObject().SetActive(false);
    disabled->enabled = false;
    underHiddenParent->transform().parent()->gameObject().SetActive(false);
    engine.Destroy(&destroyed->gameObject());

    // Marked for destruction: already out of reach within this frame.
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider, target);

    // The step completes the destruction; the same cast must give the same answer before and after
    // it.
    engine.Step(kDt);
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider, target);
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers).size(), 1u);

    // Each one counts again once it is back.
    disabled->enabled = true;
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    // The box at z 2 is still hidden here, so the one at z 4 is the nearest.
    EXPECT_EQ(hit.collider, disabled);
    hidden->gameObject().SetActive(true);
    underHiddenParent->transform().parent()->gameObject().SetActive(true);
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider, hidden);
    // Hidden, disabled, child and target make four. The destroyed box is gone, and the parent's
    // own box at (50, 50, 50) is far off the ray.
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers).size(), 4u);
}

// Follows the number of registered colliders: 2 from the root and its child, still 2 while the
// late object has not been activated, 3 once it is shown, and 1 after the root and its child are
// destroyed.
TEST_F(PhysicsTest, CollidersJoinWhenCreatedAndLeaveWhenDestroyed)
{
    EXPECT_EQ(physics.colliderCount(), 0u);
    GameObject* root = engine.Instantiate({"root", [](GameObject& r) {
                                               r.AddComponent<BoxCollider>();
                                               GameObject* child = r.engine().CreateObject("child", &r.transform());
                                               child->AddComponent<BoxCollider>();
                                           }});
    EXPECT_EQ(physics.colliderCount(), 2u);

    // Made hidden: it joins on first activation, when its creation step runs.
    GameObject* late = engine.Instantiate({"late",
                                           [](GameObject& r) {
                                               r.AddComponent<BoxCollider>();
                                               // Hidden while still being built, so the collider's
                                               // creation step has not run and it is not yet
                                               // registered. An object hidden later than that is a
                                               // different case, covered by the test above.
                                               r.SetActive(false);
                                           }},
                                          {20, 0, 5});
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_FALSE(Cast({20, 0, 0}, {0, 0, 1}));
    late->SetActive(true);
    EXPECT_EQ(physics.colliderCount(), 3u);
    ASSERT_TRUE(Cast({20, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.object, late);

    engine.Destroy(root); // takes its child along
    // The count is read only after the step, when the destruction has been carried out.
    engine.Step(kDt);
    EXPECT_EQ(physics.colliderCount(), 1u);
}

// A second engine is torn down while the fixture's engine lives on. Its five colliders must leave
// its own physics during that teardown, and the fixture's count stays 0 throughout.
TEST_F(PhysicsTest, EveryColliderLeavesWithTheEngine)
{
    auto other = std::make_unique<Engine>();
    for (int i = 0; i < 5; ++i) other->CreateObject("box")->AddComponent<BoxCollider>();
    EXPECT_EQ(other->physics().colliderCount(), 5u);
    EXPECT_EQ(physics.colliderCount(), 0u); // each engine has its own physics
    other.reset();                          // must not touch freed colliders
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(PhysicsTest, ParentPositionAndScaleApplyToTheChildsBox)
{
    GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    BoxCollider* box = Box("child", {}, Vec3::One(), 0, &parent->transform());
    box->transform().SetLocalPosition({0, 0, 5}); // world (10, 0, 10), twice the size

    // The local offset is scaled too: 5 * 2 = 10 along z, plus the parent's x of 10. The half size
    // becomes 0.5 * 2 = 1, which gives x 9 to 11 and z 9 to 11.
    const Bounds b = box->worldBounds();
    EXPECT_TRUE(NearlyEqual(b.min, {9, -1, 9}));
    EXPECT_TRUE(NearlyEqual(b.max, {11, 1, 11}));

    ASSERT_TRUE(Cast({10, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider, box);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_TRUE(NearlyEqual(hit.point, {10, 0, 9}));
    // Just outside the scaled box, still inside where an unscaled one would be: hits.
    EXPECT_TRUE(Cast({10.9f, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Cast({11.1f, 0, 0}, {0, 0, 1}));

    // The box follows the object when it moves, with no step in between.
    parent->transform().SetPosition({0, 0, 0});
    // The child is now at (0, 0, 10) and spans x -1 to 1, so the old line at x 10 is empty and the
    // same distance of 9 is found from the new origin.
    EXPECT_FALSE(Cast({10, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
}

TEST_F(PhysicsTest, CenterAndSizeAreInTheObjectsLocalSpace)
{
    GameObject* obj = engine.CreateObject("obj");
    obj->transform().SetPosition({0, 0, 10});
    obj->transform().SetLocalScale({1, 1, 3});
    // The center offset is scaled along with the size, as the world z range below shows.
    auto* box = obj->AddComponent<BoxCollider>(Vec3{0, 0, 1}, Vec3{2, 2, 2});
    // Local z from 0 to 2, scaled by 3: world z from 10 to 16.
    const Bounds b = box->worldBounds();
    EXPECT_TRUE(NearlyEqual(b.min, {-1, -1, 10}));
    EXPECT_TRUE(NearlyEqual(b.max, {1, 1, 16}));
    ASSERT_TRUE(Cast({0, 0, 30}, {0, 0, -1}));
    EXPECT_FLOAT_EQ(hit.distance, 14.0f);
}

// The collider is tested as a world-aligned box that encloses the turned one, so turning can make
// it wider than the object itself.
TEST_F(PhysicsTest, RotationWidensTheWorldBox)
{
    GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetEulerAngles({0, 90, 0});
    // A long box along local x lies along world z once the parent turns 90 degrees about y.
    BoxCollider* box = Box("plank", {0, 0, 0}, {8, 1, 1}, 0, &parent->transform());
    const Bounds b = box->worldBounds();
    EXPECT_TRUE(NearlyEqual(b.min, {-0.5f, -0.5f, -4}));
    EXPECT_TRUE(NearlyEqual(b.max, {0.5f, 0.5f, 4}));
    ASSERT_TRUE(Cast({0, 0, -10}, {0, 0, 1}));
    // The plank's half length of 4 now lies along z, so a ray from z -10 enters at -4, after 6
    // units. At x 3, where the plank would reach if unturned, there is nothing.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
    EXPECT_FALSE(Cast({3, 0, -10}, {0, 0, 1}));

    // At 45 degrees the enclosing box of a unit cube is sqrt(2) wide.
    parent->transform().SetEulerAngles({0, 45, 0});
    // Size is written straight to the collider, and the bounds asked for next must already reflect
    // both it and the new angle.
    box->size = Vec3::One();
    const float half = std::sqrt(2.0f) / 2;
    EXPECT_TRUE(NearlyEqual(box->worldBounds().max, {half, 0.5f, half}));
    // Half the width is now about 0.707, so x 0.65 hits although an unturned cube would end at
    // 0.5.
    EXPECT_TRUE(Cast({0.65f, 0, -10}, {0, 0, 1}));
}

// An origin inside a box, or on its surface, counts as a hit at distance 0 with the point at the
// origin itself. The box ahead starts at z 2.5 and must lose to the outer one wherever the ray
// would also meet it.
TEST_F(PhysicsTest, RayFromInsideHitsAtItsOrigin)
{
    BoxCollider* outer = Box("outer", {0, 0, 0}, {10, 10, 10});
    Box("ahead", {0, 0, 3});
    const Vec3 origins[] = {{0, 0, 0}, {4, -4, 4.9f}, {-5, 0, 0}}; // the last on the surface
    for (const Vec3& o : origins) {
        SCOPED_TRACE(std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.z));
        ASSERT_TRUE(Cast(o, {0, 0, 1}));
        EXPECT_EQ(hit.collider, outer);
        EXPECT_FLOAT_EQ(hit.distance, 0.0f);
        EXPECT_TRUE(NearlyEqual(hit.point, o));
    }
    // Inside counts even with no reach at all.
    EXPECT_TRUE(Cast({0, 0, 0}, {1, 0, 0}, 0.0f));
}

// The box spans -1 to 1 in x and y and 4 to 6 in z, and each row slips past one of these limits or
// has no usable direction. RaycastAll must agree with the single cast by returning an empty list.
TEST_F(PhysicsTest, Misses)
{
    Box("box", {0, 0, 5}, {2, 2, 2}, 4);
    struct Case {
        const char* what;
        Vec3 origin, direction;
    };
    // The diagonal (1, 1, 2) reaches z 4 at x and y 2, already outside the box. A zero direction
    // from outside gives no hit and must not be taken as a ray of some default direction.
    const Case cases[] = {
        {"pointing away", {0, 0, 0}, {0, 0, -1}},         {"parallel beside it", {1.5f, 0, 0}, {0, 0, 1}},
        {"passing above", {0, 1.01f, 0}, {0, 0, 1}},      {"crossing beyond it", {-10, 0, 7}, {1, 0, 0}},
        {"box behind the origin", {0, 0, 10}, {0, 0, 1}}, {"no direction", {0, 0, 0}, {0, 0, 0}},
        {"diagonal past a corner", {0, 0, 0}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Cast(c.origin, c.direction));
        EXPECT_TRUE(physics.RaycastAll(c.origin, c.direction, Physics::kInfinity, Physics::kAllLayers).empty());
    }
    // Sanity: the same box is hit head-on and through its edge.
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    // At y 1.0 the ray runs exactly along the top face, which counts as a hit, while 1.01 in the
    // table misses.
    EXPECT_TRUE(Cast({0, 1.0f, 0}, {0, 0, 1}));
    // At z 4 this ray is at x and y 0.8, inside the limit of 1.
    EXPECT_TRUE(Cast({0, 0, 0}, {1, 1, 5}));
}

TEST_F(PhysicsTest, TheGameReachesPhysicsThroughTheCurrentEngine)
{
    Box("box", {0, 0, 5});
    RaycastHit h;
    EXPECT_TRUE(Engine::Current().physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::kAllLayers, h));
    // Compares addresses: it must be the very same physics object, not merely one that gives the
    // same answer.
    EXPECT_EQ(&Engine::Current().physics(), &physics);
}

} // namespace
} // namespace tf

namespace tf {
namespace {

// A row of three boxes under a ray along z, as a board's cells under a column ray, and a box
// hidden in front of the middle one.
struct KeptRayRow {
    Engine engine;
    std::vector<BoxCollider*> row;
    BoxCollider* hidden = nullptr;
    // Inside the middle box, which spans x 0.5 to 1.5, and off its center, so there is room to
    // slide right by 0.55 without leaving it.
    Vec3 origin{0.9f, 0, 0};
    KeptRay kept;

    KeptRayRow()
    {
        // The boxes are one unit wide and one apart, so they touch at x 0.5 and 1.5, and their
        // near faces are at z 9.5.
        for (int x = 0; x < 3; ++x) row.push_back(Box("cell", {static_cast<float>(x), 0, 10}));
        // Starts both hidden and off the row at x 5, so the rows that bring it into play can move
        // it and show it separately.
        hidden = Box("hidden", {5, 0, 4});
        hidden->gameObject().SetActive(false);
    }
    BoxCollider* Box(const std::string& name, Vec3 at)
    {
        GameObject* obj = engine.CreateObject(name);
        obj->transform().SetPosition(at);
        return obj->AddComponent<BoxCollider>(Vec3{}, Vec3::One());
    }
    // With a null keeper this is a plain cast that neither reads nor updates a kept answer. Both
    // forms use the same origin, direction, reach and mask, so their results can be compared.
    bool Cast(RaycastHit& hit, KeptRay* keeper)
    {
        constexpr int mask = Physics::LayerBit(0);
        return keeper ? engine.physics().Raycast(origin, {0, 0, 1}, 100, mask, hit, *keeper)
                      : engine.physics().Raycast(origin, {0, 0, 1}, 100, mask, hit);
    }
};

// Each change to what a cast can meet, and each origin outside the span, gets the answer a fresh
// cast gives; an origin that only slides within the span, or a change no cast could see, is
// answered without a cast.
TEST(KeptRayTest, AnswersAsAFreshCastAndCastsOnlyWhenSomethingItReadsChanged)
{
    struct Case {
        const char* what;
        std::function<void(KeptRayRow&)> change;
        bool casts;
        // A cast that meets a collider switched off through `enabled` keeps nothing: its switching
        // back on would go unnoticed.
        bool keeps = true;
    };
    // The slides show the span: 0.9 + 0.55 = 1.45 is still in the middle box, while 0.9 + 1.2 =
    // 2.1 is in the next. Moving along z needs a cast because the distance changes from 9.5 to 9.
    const std::vector<Case> cases = {
        {"nothing", [](KeptRayRow&) {}, false},
        {"the origin slides within the box it meets", [](KeptRayRow& r) { r.origin.x += 0.55f; }, false},
        {"the origin slides onto the next box", [](KeptRayRow& r) { r.origin.x += 1.2f; }, true},
        {"the origin slides off every box", [](KeptRayRow& r) { r.origin.x = 40; }, true},
        {"the origin moves along the ray", [](KeptRayRow& r) { r.origin.z += 0.5f; }, true},
        {"the box met moves away",
         [](KeptRayRow& r) {
             // The box stays on the ray and within the reach of 100, now entered at z 29.5, so the
             // collider is the same but the distance is not.
             r.row[1]->transform().SetPosition({1, 0, 30});
         },
         true},
        {"the box met is hidden", [](KeptRayRow& r) { r.row[1]->gameObject().SetActive(false); }, true},
        {"the box met is switched off", [](KeptRayRow& r) { r.row[1]->enabled = false; }, true, false},
        {"the box met is marked for destruction", [](KeptRayRow& r) { r.engine.Destroy(&r.row[1]->gameObject()); },
         true},
        {"the box met goes to another layer", [](KeptRayRow& r) { r.row[1]->gameObject().layer = 4; }, true},
        {"a nearer box is made",
         [](KeptRayRow& r) {
             r.Box("nearer", {1, 0, 2});
         },
         true},
        {"a hidden box is moved in front",
         [](KeptRayRow& r) {
             // It now stands on the ray at a nearer z, but being hidden it cannot alter the
             // answer, so the kept one still holds.
             r.hidden->transform().SetPosition({1, 0, 4});
         },
         false},
        {"a hidden box moved in front is shown",
         [](KeptRayRow& r) {
             r.hidden->transform().SetPosition({1, 0, 4});
             // Moving it while hidden costs no cast, so showing it has to be what makes the kept
             // answer stale.
             r.hidden->gameObject().SetActive(true);
         },
         true},
        {"a box beside is moved in front",
         [](KeptRayRow& r) {
             // The box was no part of the kept answer, yet its move matters: its near face is now
             // at z 4.5, ahead of the middle box at 9.5.
             r.row[2]->transform().SetPosition({1, 0, 5});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptRayRow r;
        RaycastHit first;
        // This first cast fills the keeper. Each row starts from a new KeptRayRow, so no change or
        // kept answer carries over to the next.
        ASSERT_TRUE(r.Cast(first, &r.kept));
        EXPECT_EQ(first.collider, r.row[1]);
        // Taken as a baseline so that only casts made after the change are counted.
        const std::uint64_t casts = r.kept.casts;

        c.change(r);
        RaycastHit fresh, kept;
        // Made without the keeper, so it gives the reference answer and leaves the kept one and
        // its cast count alone.
        const bool freshHit = r.Cast(fresh, nullptr);
        ASSERT_EQ(r.Cast(kept, &r.kept), freshHit);
        EXPECT_EQ(kept.collider, freshHit ? fresh.collider : nullptr);
        if (freshHit) {
            // Compared exactly, not nearly: a reused answer must equal a fresh one. After the
            // slide to x 1.45 the point has to follow the new origin although no cast was made.
            EXPECT_EQ(kept.distance, fresh.distance);
            EXPECT_TRUE(kept.point == fresh.point);
        }
        EXPECT_EQ(r.kept.casts - casts, c.casts ? 1u : 0u);
        // And it keeps the new answer.
        RaycastHit again;
        EXPECT_EQ(r.Cast(again, &r.kept), freshHit);
        // Nothing has changed since the last cast, so a kept answer costs no more. The
        // switched-off box is the exception: its first cast keeps nothing, so the repeat casts
        // again and the total is 2.
        EXPECT_EQ(r.kept.casts - casts, (c.casts ? 1u : 0u) + (c.keeps ? 0u : 1u));
    }
}

} // namespace
} // namespace tf
