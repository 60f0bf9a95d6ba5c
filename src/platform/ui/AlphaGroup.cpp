/*
 * Answers what the groups above an element add up to, by walking from its object to the root and
 * folding each enabled group into one result. With no group on the way, the element is opaque,
 * interactable and hit by the pointer.
 */
#include "platform/ui/AlphaGroup.h"

#include "platform/core/GameObject.h"

namespace tf {

namespace {
template <class F>
void ForEachGroupUp(const GameObject& obj, F f)
{
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* g = dynamic_cast<const AlphaGroup*>(c.get()); g && g->enabled) f(*g);
}
} // namespace

float AlphaGroup::EffectiveAlpha(const GameObject& obj)
{
    float a = 1;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroupUp(obj, [&](const AlphaGroup& g) { a *= g.alpha(); });
    return a;
}

bool AlphaGroup::AllowsInteraction(const GameObject& obj)
{
    bool allowed = true;
    ForEachGroupUp(obj, [&](const AlphaGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool AlphaGroup::AllowsRaycasts(const GameObject& obj)
{
    bool allowed = true;
    ForEachGroupUp(obj, [&](const AlphaGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

} // namespace tf
