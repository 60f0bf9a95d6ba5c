/*
 * Checks position, rotation, scale and parenting of transforms against numbers worked by hand. A
 * child's local point is scaled by its parent, then turned, then moved, and this repeats up the
 * chain to the root; setting a world position and InverseTransformPoint must undo the same steps.
 * The reparenting tests change the parent and check which values stay put: the world ones by
 * default, the local ones when the second argument is false. No frame is stepped here, so results
 * have to be right straight after the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"

namespace tf {
namespace {

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = 1e-4f)
{
    // Returns an AssertionResult rather than a bool so that a failing EXPECT_TRUE prints both
    // vectors.
    if (NearlyEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    Transform& Make(const std::string& name, Transform* parent = nullptr)
    {
        return engine.CreateObject(name, parent)->transform();
    }
};

struct ChildCase {
    const char* what;
    Vec3 parentPosition, parentEuler, parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
};

TEST_F(TransformTest, ParentPositionRotationAndScaleApplyToTheChildsWorldPosition)
{
    // The mixed rows pin down the order. Scale, rotate, move: (1,0,0) doubles to (2,0,0), the turn
    // about y makes it (0,0,-2), and adding (10,0,0) gives (10,0,-2). Uneven scale: (1,1,0)
    // stretches to (3,1,0) and the turn about z gives (-1,3,0); turning first would give (-3,1,0).
    const ChildCase cases[] = {
        {"translation", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"scale per axis", {1, 2, 3}, {}, {2, 3, 4}, {1, 1, 1}, {3, 5, 7}},
        {"90 about y takes +x to -z", {}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"90 about y takes +z to +x", {}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"90 about z takes +x to +y", {}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"90 about x takes +y to +z", {}, {90, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
        {"scale, then rotate, then move", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {10, 0, -2}},
        {"non-uniform scale before rotation", {0, 0, 0}, {0, 0, 90}, {3, 1, 1}, {1, 1, 0}, {-1, 3, 0}},
        {"180 about y mirrors x and z", {5, 0, 5}, {0, 180, 0}, {1, 1, 1}, {1, 2, 3}, {4, 2, 2}},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& parent = Make("parent");
        parent.SetPosition(c.parentPosition);
        parent.SetEulerAngles(c.parentEuler);
        parent.SetLocalScale(c.parentScale);
        Transform& child = Make("child", &parent);
        child.SetLocalPosition(c.childLocal);
        EXPECT_TRUE(Near(child.position(), c.expectedWorld));
        EXPECT_TRUE(Near(child.localPosition(), c.childLocal));
        EXPECT_TRUE(Near(parent.TransformPoint(c.childLocal), c.expectedWorld));

        // Setting the world position back finds the same local one.
        child.SetLocalPosition({});
        // The inverse runs the steps backwards: (10,0,-2) minus (10,0,0) is (0,0,-2), turned back
        // it is (2,0,0), and divided by the scale of 2 it is (1,0,0).
        child.SetPosition(c.expectedWorld);
        EXPECT_TRUE(Near(child.localPosition(), c.childLocal));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(c.expectedWorld), c.childLocal));
    }
}

TEST_F(TransformTest, ChainsComposeFromTheRootDown)
{
    Transform& grand = Make("grand");
    grand.SetPosition({1, 0, 0});
    grand.SetLocalScale({2, 2, 2});
    Transform& parent = Make("parent", &grand);
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // grand space: parent at (1,0,0), child at (1,0,0) + rotZ90(1,0,0) = (1,1,0); world: 1 + 2 * that.
    EXPECT_TRUE(Near(parent.position(), {3, 0, 0}));
    EXPECT_TRUE(Near(child.position(), {3, 2, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 0, 90}));

    // Moving an ancestor moves every descendant, with nothing to refresh.
    grand.SetPosition({0, 10, 0});
    // Same offset as before from a new origin: (0,10,0) + 2 * (1,1,0) = (2,12,0).
    EXPECT_TRUE(Near(child.position(), {2, 12, 0}));
    EXPECT_TRUE(Near(child.localPosition(), {1, 0, 0}));
}

struct ReparentCase {
    const char* what;
    Vec3 position, euler, scale;
    bool exactRotation; // one rotation axis and a uniform scale: world rotation is kept exactly
};

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement)
{
    const ReparentCase parents[] = {
        {"moved", {5, -2, 7}, {}, {1, 1, 1}, true},
        {"turned about y", {1, 2, 3}, {0, 90, 0}, {1, 1, 1}, true},
        {"turned about z", {0, 0, 0}, {0, 0, -30}, {1, 1, 1}, false},
        {"scaled unevenly", {-4, 0, 1}, {}, {2, 0.5f, 4}, false},
        {"all three", {3, 3, 3}, {0, 45, 0}, {2, 2, 2}, true},
    };
    for (const ReparentCase& p : parents) {
        SCOPED_TRACE(p.what);
        Transform& oldParent = Make("old");
        oldParent.SetPosition({1, 1, 1});
        oldParent.SetLocalScale({3, 3, 3});
        Transform& child = Make("child", &oldParent);
        child.SetLocalPosition({1, 2, 0});
        child.SetLocalEulerAngles({0, 20, 0});
        // This is (1,1,1) + 3 * (1,2,0) = (4,7,1). Under the unevenly scaled parent the local
        // position must become ((4,7,1) - (-4,0,1)) / (2,0.5,4) = (4,14,0).
        const Vec3 worldBefore = child.position();
        const Vec3 scaleBefore = child.lossyScale();
        const Vec3 eulerBefore = child.eulerAngles();
        const Vec3 forwardBefore = child.forward();

        Transform& newParent = Make("new");
        newParent.SetPosition(p.position);
        newParent.SetEulerAngles(p.euler);
        newParent.SetLocalScale(p.scale);
        child.SetParent(&newParent);

        EXPECT_EQ(child.parent(), &newParent);
        EXPECT_TRUE(Near(child.position(), worldBefore));
        EXPECT_TRUE(Near(child.lossyScale(), scaleBefore));
        EXPECT_TRUE(Near(child.eulerAngles(), eulerBefore));
        // The Euler angles are compared in every case, the forward vector only where the row says
        // the rotation survives exactly; the turn about z and the uneven scale are left out.
        if (p.exactRotation) {
            EXPECT_TRUE(Near(child.forward(), forwardBefore));
        }
        EXPECT_TRUE(Near(newParent.TransformPoint(child.localPosition()), worldBefore));
        EXPECT_EQ(oldParent.childCount(), 0);
        ASSERT_EQ(newParent.childCount(), 1);
        EXPECT_EQ(newParent.GetChild(0), &child);

        // And back to the root.
        child.SetParent(nullptr);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_TRUE(Near(child.position(), worldBefore));
        // Without a parent, local and world space coincide, so both positions must match.
        EXPECT_TRUE(Near(child.localPosition(), worldBefore));
        EXPECT_TRUE(Near(child.lossyScale(), scaleBefore));
        EXPECT_EQ(newParent.childCount(), 0);
    }
}

TEST_F(TransformTest, ReparentingWithoutKeepingWorldKeepsTheLocalValues)
{
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& obj = Make("obj");
    obj.SetPosition({1, 1, 1});
    // With false the local (1,1,1) is left alone and read in the new parent's space: (10,0,0) + 2
    // * (1,1,1) = (12,2,2).
    obj.SetParent(&parent, false);
    EXPECT_TRUE(Near(obj.localPosition(), {1, 1, 1}));
    EXPECT_TRUE(Near(obj.position(), {12, 2, 2}));
    EXPECT_TRUE(Near(obj.localScale(), {1, 1, 1}));
}

TEST_F(TransformTest, ReparentingRefusesCycles)
{
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    // A transform may become neither its own parent nor the child of its own descendant. Both
    // calls must leave the chain a, b, c as it was, since a loop would have no root to reach.
    c.SetParent(&c);
    a.SetParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(&c.root()->gameObject(), &a.gameObject());
    EXPECT_TRUE(c.IsChildOf(&a));
    EXPECT_FALSE(a.IsChildOf(&c));
}

TEST_F(TransformTest, ChildrenAreFoundByNameInOrder)
{
    Transform& root = Make("root");
    Transform& first = Make("slot", &root);
    Make("other", &root);
    Make("slot", &root);
    EXPECT_EQ(root.childCount(), 3);
    // Two children share this name; the one added first wins, so child order matters to callers of
    // Find.
    EXPECT_EQ(root.Find("slot"), &first);
    EXPECT_EQ(root.Find("other"), root.GetChild(1));
    EXPECT_EQ(root.Find("missing"), nullptr);
}

} // namespace
} // namespace tf
