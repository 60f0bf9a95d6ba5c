/*
 * Gates clicks on the button's own state and on the alpha groups above it, checked afresh at each
 * click.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/AlphaGroup.h"

namespace tf {

bool Button::IsInteractable() const
{
    return interactable && isActiveAndEnabled() && AlphaGroup::AllowsInteraction(gameObject());
}

void Button::Click()
{
    if (IsInteractable()) onClick.Invoke();
}

} // namespace tf
