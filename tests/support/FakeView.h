// A stand-in for the screen: records what the rules ask of it, so that board and merge tests need
// no canvas.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "rules/PlayView.h"

namespace tenfold::boardtest {

class FakeView : public PlayView {
public:
    int winPanels = 0;
    std::vector<int> failPanels;
    std::vector<int> countersReached;
    tf::Vec3 counterAt{-4, 12, 6};

    void OpenWinPanel() override { ++winPanels; }
    void OpenFailPanel(int failId) override { failPanels.push_back(failId); }
    std::optional<tf::Vec3> CounterPosition(int) const override { return counterAt; }
    void CounterReached(int index) override { countersReached.push_back(index); }
};

} // namespace tenfold::boardtest
