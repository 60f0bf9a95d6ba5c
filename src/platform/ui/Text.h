// A text label. Hiding it clears its own visible flag rather than the object's active flag: a
// hidden label is neither drawn nor hit, while its object, children, routines and tweens carry on.
// Outside a canvas it is a label in the world, drawn at its object's transform.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fadable.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"

namespace tf {

class Text : public Component, public Fadable {
public:
    explicit Text(std::string initial = {}) : text(std::move(initial)) {}

    std::string text;
    std::string font;
    float fontSize = 36; // canvas units
    Color color = Color::White();
    Alignment alignment = Alignment::MiddleCenter;
    bool visible = true;
    // Labels let the pointer through unless told otherwise.
    bool raycastTarget = false;

    void SetText(std::string value) { text = std::move(value); }
    void Show() { visible = true; }
    void Hide() { visible = false; }

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
};

} // namespace tf
