// A picture on an interface element: a named sprite tinted by a colour, optionally filled only in
// part (progress bars). Its colour's alpha is what a fade drives.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fadable.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/Color.h"

namespace tf {

class Image final : public Component, public Fadable {
public:
    enum class FillMethod {
        Horizontal, // from the left edge
        Vertical,   // from the bottom edge
        Radial,     // clockwise from the top
    };

    explicit Image(std::string spriteName = {}) : sprite(std::move(spriteName)) {}

    // The picture's name in the content; empty draws a plain rectangle of the colour.
    std::string sprite;
    Color color = Color::White();
    // The part of the picture drawn, 0..1 (setting through SetFillAmount clamps).
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    // The image catches the pointer (and so blocks what lies below it) while it is not fully
    // transparent.
    bool raycastTarget = true;

    // The setters tell the host's redraw gate, so that a change is drawn on the next frame.
    void SetSprite(std::string name)
    {
        if (name == sprite) return;
        sprite = std::move(name);
        RedrawGate::NoteChange();
    }
    void SetFillAmount(float amount)
    {
        const float clamped = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
        if (clamped == fillAmount) return;
        fillAmount = clamped;
        RedrawGate::NoteChange();
    }
    void SetColor(Color c)
    {
        if (c == color) return;
        color = c;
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
