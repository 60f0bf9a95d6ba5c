#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Watched.h"

namespace tf {

namespace detail {
std::shared_ptr<LifeToken> LifeOf(const GameObject* obj) { return obj->life(); }
std::shared_ptr<LifeToken> LifeOf(const Component* comp) { return comp->gameObject().life(); }
} // namespace detail

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine), transform_(*this), life_(std::make_shared<LifeToken>())
{
}

// The token is shared, so it can outlive the object; clearing the flag tells whoever still holds
// it that the object is gone.
GameObject::~GameObject() { life_->alive = false; }

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active)
{
    if (active == activeSelf_ || IsDestroyed()) return;
    Transform::NoteChange();
    // Must be read before the refresh below overwrites the cached value.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    PropagateActiveChange(wasActive);
    if (TransformWatcher* w = Transform::watcher()) w->ActiveChanged(*this);
}

static void Collect(GameObject& obj, std::vector<Component*>& out)
{
    for (const auto& c : obj.components()) out.push_back(c.get());
    // A child whose own flag is off is hidden both before and after the change, so its whole
    // branch is left out.
    for (Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) Collect(child->gameObject(), out);
}

void GameObject::PropagateActiveChange(bool wasActive)
{
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    ChangeMarks::NoteMotion(); // what is shown decides what some checkers look at
    // The list is kept per thread and taken for the pass: a change inside an OnEnable or
    // OnDisable finds it taken and makes its own. Showing and hiding then allocate nothing.
    thread_local std::vector<Component*> spare;
    std::vector<Component*> affected = std::move(spare);
    affected.clear();
    Collect(*this, affected);
    for (Component* c : affected) {
        if (c->dead_) continue;
        if (nowActive) {
            engine_.Unpark(c);
            if (!c->created_) {
                if (engine_.constructionDepth_ > 0)
                    engine_.pendingCreate_.push_back(c);
                else
                    engine_.CreateIfReady(c);
            } else if (c->enabled) {
                c->OnEnable();
            }
        } else {
            // Hiding ends the routines of everything that goes out of sight.
            engine_.routines().StopOwnedBy(c);
            if (c->created_ && c->enabled) c->OnDisable();
        }
    }
    affected.clear();
    if (affected.capacity() > spare.capacity()) spare = std::move(affected);
}

void GameObject::Attach(std::unique_ptr<Component> comp)
{
    comp->owner_ = this;
    comp->transform_ = &transform_;
    Component* raw = comp.get();
    components_.push_back(std::move(comp));
    lookups_.clear();
    Transform::NoteChange();
    engine_.RegisterComponent(raw);
}

} // namespace tf
