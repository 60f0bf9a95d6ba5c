// A text label. Hiding it clears its own visible flag rather than the object's active flag: a
// hidden label is neither drawn nor hit, while its object, children, routines and tweens carry on.
// Outside a canvas it is a label in the world, drawn at its object's transform.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fadable.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"

namespace tf {

class Text final : public Component, public Fadable {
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

    // The setters tell the host's redraw gate, so that a change is drawn on the next frame.
    void SetText(std::string value)
    {
        if (value == text) return;
        text = std::move(value);
        RedrawGate::NoteChange();
    }
    void SetColor(Color c)
    {
        if (c == color) return;
        color = c;
        RedrawGate::NoteChange();
    }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool v)
    {
        if (v == visible) return;
        visible = v;
        RedrawGate::NoteChange();
    }

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override
    {
        if (a == color.a) return;
        color.a = a;
        RedrawGate::NoteChange();
    }
};

} // namespace tf
