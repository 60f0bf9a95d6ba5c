// Places the active child elements of its object in a row or a column, with padding around and
// spacing between them. Lays out when marked dirty, when its children, their sizes, its own size
// or its settings change, and on LayoutRebuilder::ForceRebuild. Changes to children and sizes
// mark it (see LayoutRebuilder); its settings are compared once per frame. Children moved by
// other code in between (a tween) stay where they were moved until the next layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Alignment.h"

namespace tf {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    // Where the children sit when they take less room than the group has.
    Alignment childAlignment = Alignment::UpperLeft;
    // Stretch children across the group's width or height: along the row or column the spare room
    // is shared out equally, across it each child takes the full inner size.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Last child first: a column from the bottom child up, a row from the right.
    bool reverseArrangement = false;
    // Size the group's own rect to hold its children plus padding, keeping its pivot in place.
    bool fitWidth = false;
    bool fitHeight = false;

    ~LayoutGroup() override;
    void OnCreate() override;
    void OnUpdate() override;
    // The interface answers while play is paused.
    bool UpdatesWhilePlayPaused() const override { return true; }

    void MarkDirty();
    void Rebuild();
    // True when it laid out.
    bool RebuildIfChanged();
    // Layouts done so far.
    std::uint64_t rebuildCount() const { return rebuilds_; }

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    friend struct LayoutMarks;
    std::vector<RectTransform*> Children() const;
    // What a layout depends on besides the children's sizes.
    static constexpr size_t kHead = 12;
    std::array<float, kHead> Head() const;
    // The head's settings, without the group's own size.
    std::array<float, kHead - 2> Settings() const;
    bool SameHead() const;
    // The settings part of the head, as last laid out.
    bool SameSettings() const;
    bool SameAsLaidOut() const;
    std::vector<float> Signature(const std::vector<RectTransform*>& kids) const;

    bool vertical_;
    bool dirty_ = true;
    bool queued_ = false; // marked for LayoutRebuilder's next pass
    std::uint64_t updatedFrame_ = ~std::uint64_t{0};
    std::uint64_t rebuilds_ = 0;
    std::vector<float> signature_;
    std::vector<const RectTransform*> laidOut_;
};

} // namespace tf
