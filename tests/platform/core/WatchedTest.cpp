// Change marks: every write that changes a watched value moves the count, and only those, so that
// a checker keeping its verdict while the count stands never keeps a stale one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Watched.h"

namespace tf {
namespace {

// The starting values are what the case table below measures against: writing false to flag or 3
// to count changes nothing, while a different value does.
struct Holder {
    Watched<bool> flag = false;
    Watched<int> count = 3;
    WatchedRef<GameObject> object;
};

TEST(ChangeMarks, WritesThatChangeAValueMoveTheCountAndOthersDoNot)
{
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    struct Case {
        const char* name;
        std::function<void(Holder&)> write;
        bool marks;
    };
    // The reference rows count on object holding a, which the loop stores first, so pointing it at
    // a again is no change. The last row copies from a temporary Holder whose flag is also false,
    // so neither the copy nor making and dropping that holder may move the count.
    const Case cases[] = {
        {"a flag set", [](Holder& h) { h.flag = true; }, true},
        {"a flag set to what it holds", [](Holder& h) { h.flag = false; }, false},
        {"a count raised", [](Holder& h) { ++h.count; }, true},
        {"a count lowered", [](Holder& h) { h.count -= 2; }, true},
        {"a count set to what it holds", [](Holder& h) { h.count = 3; }, false},
        {"a count added nothing", [](Holder& h) { h.count += 0; }, false},
        {"a reference pointed elsewhere", [&](Holder& h) { h.object = b; }, true},
        {"a reference pointed where it points", [&](Holder& h) { h.object = a; }, false},
        {"a reference cleared", [](Holder& h) { h.object = nullptr; }, true},
        {"a reference reset", [](Holder& h) { h.object.reset(); }, true},
        {"a copy of another holder's value", [](Holder& h) { h.flag = Holder{}.flag; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder h;
        h.object = a;
        // Read after object is set to a: that write goes from null to a and moves the count
        // itself, which would fail the rows that expect no mark.
        const std::uint64_t before = ChangeMarks::Count();
        c.write(h);
        // Tests only that the count differs, not by how much, so a single write may move it by
        // more than one.
        EXPECT_EQ(ChangeMarks::Count() != before, c.marks);
    }
}

TEST(ChangeMarks, WatchedValuesReadAsWhatTheyHold)
{
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    Holder h;
    h.flag = true;
    h.count = 7;
    h.object = a;
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.count + 1, 8);
    EXPECT_EQ(h.object.get(), a);
    EXPECT_EQ(h.object->name, "a");
    engine.Destroy(a);
    // The step lets the destruction finish before the reference is tested.
    engine.Step(0.01f);
    EXPECT_FALSE(h.object) << "a watched reference still compares absent once its object is gone";
}

TEST(ChangeMarks, ShowingOrHidingAnObjectTreeIsMarked)
{
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->transform());
    std::uint64_t before = ChangeMarks::Count();
    parent->SetActive(false);
    EXPECT_NE(ChangeMarks::Count(), before);
    EXPECT_FALSE(child->activeInHierarchy());
    before = ChangeMarks::Count();
    child->SetActive(false); // already hidden by its parent: nothing shown changes
    EXPECT_EQ(ChangeMarks::Count(), before);
    // Showing the parent marks again, yet the child stays hidden because its own flag was switched
    // off in the meantime.
    parent->SetActive(true);
    EXPECT_NE(ChangeMarks::Count(), before);
    EXPECT_FALSE(child->activeInHierarchy());
}

} // namespace
} // namespace tf
