// Fades, disables or makes click-through a whole subtree of interface elements at once. Groups
// nest: alphas multiply down the tree, and any group that is not interactable (or does not block
// the pointer) anywhere above an element decides for it. A disabled group has no effect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fadable.h"
#include "platform/core/Math.h"
#include "platform/core/RedrawGate.h"

namespace tf {

class GameObject;

class AlphaGroup final : public Component, public Fadable {
public:
    // Buttons in the subtree can be clicked.
    bool interactable = true;
    // The subtree catches the pointer; when false, presses go to whatever lies below it.
    bool blocksRaycasts = true;

    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override
    {
        if (Clamp01(a) == alpha_) return;
        alpha_ = Clamp01(a);
        RedrawGate::NoteChange();
    }

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& obj);
    static bool AllowsInteraction(const GameObject& obj);
    static bool AllowsRaycasts(const GameObject& obj);

private:
    float alpha_ = 1;
};

} // namespace tf
