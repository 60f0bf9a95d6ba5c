// A pressable interface element. The event system sends it pointer down and pointer up, and a
// click when the pointer is released over the button it went down on.
//
// Pointer down and up reach the listeners whatever the interactable state (a press effect checks
// it itself); a click needs the button to be interactable: its flag set, the component enabled,
// its object active, and no alpha group above it that is not interactable.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace tf {

class Button : public Component {
public:
    bool interactable = true;
    UIEvent onClick;
    UIEvent onPointerDown;
    UIEvent onPointerUp;

    bool IsInteractable() const;
    // Clicks the button as a release over it would: nothing happens when it is not interactable.
    void Click();
    void PointerDown() { onPointerDown.Invoke(); }
    void PointerUp() { onPointerUp.Invoke(); }
};

} // namespace tf
