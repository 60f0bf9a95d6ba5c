#include "platform/ui/LayoutRebuilder.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace tf {

namespace {
// Inner groups before the groups that hold them.
void CollectGroups(const GameObject& obj, std::vector<LayoutGroup*>& out)
{
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) CollectGroups(child->gameObject(), out);
    // One group per object, as with any layout; the lookup is cached per type.
    if (LayoutGroup* g = obj.GetComponent<LayoutGroup>(); g && g->enabled) out.push_back(g);
}

void SyncTree(const GameObject& obj)
{
    if (const RectTransform* rt = obj.GetComponent<RectTransform>()) rt->Sync();
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) SyncTree(child->gameObject());
}
} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& root)
{
    if (const Canvas* c = root.canvas()) c->ApplyScreen();
    std::vector<LayoutGroup*> groups;
    CollectGroups(root.gameObject(), groups);
    for (LayoutGroup* g : groups) g->Rebuild();
    // An outer group that stretched its children changed the room of the groups inside them.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->RebuildIfChanged();
    SyncTree(root.gameObject());
}

void LayoutRebuilder::RebuildChanged(GameObject& root)
{
    // Runs every frame for every canvas: the list is kept so that a still screen allocates nothing.
    thread_local std::vector<LayoutGroup*> groups;
    groups.clear();
    CollectGroups(root, groups);
    for (LayoutGroup* g : groups) g->RebuildIfChanged();
    SyncTree(root);
}

} // namespace tf
