// The locator: one live service per type, absent once destroyed, made on first use only where the
// caller asks for that.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Locator.h"

namespace tf {
namespace {

struct Service : Component {};

TEST(Locator, TheFirstLiveServiceStaysAndADestroyedOneCountsAsAbsent)
{
    Engine engine;
    EXPECT_EQ(Locator<Service>::Find(), nullptr);
    auto* first = engine.CreateWithComponent<Service>("first");
    auto* second = engine.CreateWithComponent<Service>("second");
    EXPECT_TRUE(Locator<Service>::Provide(first));
    EXPECT_FALSE(Locator<Service>::Provide(second)) << "a second one does not take over";
    EXPECT_EQ(Locator<Service>::Find(), first);

    Destroy(&first->gameObject());
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Locator<Service>::Has());
    int made = 0;
    Service& got = Locator<Service>::FindOrMake([&] {
        ++made;
        return second;
    });
    EXPECT_EQ(&got, second);
    EXPECT_EQ(&Locator<Service>::FindOrMake([&] {
        ++made;
        return second;
    }),
              second);
    EXPECT_EQ(made, 1) << "made once, then found";
    Destroy(&second->gameObject());
    engine.Step(1.0f / 60.0f);
}

} // namespace
} // namespace tf
