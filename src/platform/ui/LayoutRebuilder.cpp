#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace tf {

// The marks LayoutRebuilder keeps on rects and groups.
struct LayoutMarks {
    static std::uint8_t& queued(RectTransform& rt) { return rt.queued_; }
    static bool& picked(RectTransform& rt) { return rt.picked_; }
    static bool& queued(LayoutGroup& g) { return g.queued_; }
    // The rect's local position is the one it wrote itself.
    static bool OwnPlace(const RectTransform& rt, Vec3 p)
    {
        return rt.bound_ && p.x == rt.written_.x && p.y == rt.written_.y;
    }
};

namespace {

constexpr std::uint8_t kSync = 1;   // moved by other code: the rect alone
constexpr std::uint8_t kLayout = 2; // size, anchors or pivot: the rect, its subtree and its parent's group

// Marks of this thread's engines (the simulator runs one engine per thread).
struct Marks {
    std::vector<RectTransform*> rects;
    std::vector<LayoutGroup*> groups;
    // One pass's work, kept so that passes allocate nothing once grown.
    std::vector<RectTransform*> toSync;
    std::vector<std::pair<int, LayoutGroup*>> toLayOut;
    const LayoutGroup* layingOut = nullptr;
    std::uint64_t synced = 0;
};

Marks& State()
{
    thread_local Marks m;
    return m;
}

void QueueRect(RectTransform* rt, std::uint8_t kind, Marks& m);
void QueueGroup(LayoutGroup* g, Marks& m);

bool InInterface(const Transform* t)
{
    for (; t; t = t->parent())
        if (t->watched()) return true;
    return false;
}

// A rect found under the object carries the mark for its subtree; plain objects pass it down.
void QueueBelow(GameObject& obj, Marks& m)
{
    if (RectTransform* rt = obj.GetComponent<RectTransform>()) {
        QueueRect(rt, kLayout, m);
        return;
    }
    if (LayoutGroup* g = obj.GetComponent<LayoutGroup>()) QueueGroup(g, m);
    for (Transform* child : obj.transform().children()) QueueBelow(child->gameObject(), m);
}

void ChildrenChanged(Transform& parent, Marks& m)
{
    const GameObject& obj = parent.gameObject();
    if (obj.IsDestroyed() || obj.IsPendingDestroy()) return;
    if (LayoutGroup* g = obj.GetComponent<LayoutGroup>()) QueueGroup(g, m);
}

class Watcher final : public TransformWatcher {
public:
    void Moved(Transform& t) override
    {
        RectTransform* rt = t.gameObject().GetComponent<RectTransform>();
        if (!rt) return;
        const Vec3 p = t.localPosition();
        if (LayoutMarks::OwnPlace(*rt, p)) return; // the rect's own write
        QueueRect(rt, kSync, State());
    }
    void ParentChanged(Transform& t, Transform* oldParent) override
    {
        Marks& m = State();
        if (oldParent && oldParent->watched()) ChildrenChanged(*oldParent, m);
        GameObject& obj = t.gameObject();
        if (obj.IsDestroyed() || obj.IsPendingDestroy()) return;
        Transform* parent = t.parent();
        if (parent && parent->watched()) ChildrenChanged(*parent, m);
        if (InInterface(&t)) QueueBelow(obj, m);
    }
    void ActiveChanged(GameObject& obj) override
    {
        Marks& m = State();
        Transform* parent = obj.transform().parent();
        if (parent && parent->watched()) ChildrenChanged(*parent, m);
        // Hidden elements are left out of passes; shown again, they are looked at afresh.
        if (obj.activeInHierarchy() && InInterface(&obj.transform())) QueueBelow(obj, m);
    }
    void Destroying(GameObject& obj) override
    {
        Transform* parent = obj.transform().parent();
        if (parent && parent->watched()) ChildrenChanged(*parent, State());
    }
};

void Install()
{
    static Watcher watcher;
    if (Transform::watcher() != &watcher) Transform::SetWatcher(&watcher);
}

void QueueRect(RectTransform* rt, std::uint8_t kind, Marks& m)
{
    if (LayoutMarks::queued(*rt) >= kind) return;
    if (LayoutMarks::queued(*rt) == 0) m.rects.push_back(rt);
    LayoutMarks::queued(*rt) = kind;
}

void QueueGroup(LayoutGroup* g, Marks& m)
{
    if (LayoutMarks::queued(*g) || g == m.layingOut) return;
    LayoutMarks::queued(*g) = true;
    m.groups.push_back(g);
}

int Depth(const GameObject& obj)
{
    int depth = 0;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Where a marked element stands for the pass of `canvas`.
enum class Belongs { Here, Elsewhere, Nowhere };
Belongs Place(const GameObject& obj, const Canvas* canvas)
{
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return Belongs::Nowhere; // shown again, marked again
    const Canvas* root = Canvas::RootOf(obj);
    if (!root) return Belongs::Nowhere; // outside every canvas, a rect is brought in step when asked
    return root == canvas ? Belongs::Here : Belongs::Elsewhere;
}

void Pick(RectTransform* rt, Marks& m)
{
    if (LayoutMarks::picked(*rt)) return;
    LayoutMarks::picked(*rt) = true;
    m.toSync.push_back(rt);
}

// The same tree the whole-tree pass walks: active children only.
void PickSubtree(GameObject& obj, Marks& m)
{
    if (RectTransform* rt = obj.GetComponent<RectTransform>()) Pick(rt, m);
    if (LayoutGroup* g = obj.GetComponent<LayoutGroup>()) QueueGroup(g, m);
    for (Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) PickSubtree(child->gameObject(), m);
}

// Turns this canvas's rect marks into rects to bring in step and groups to look at.
void TakeRects(const Canvas* canvas, Marks& m)
{
    size_t kept = 0;
    for (size_t i = 0; i < m.rects.size(); ++i) {
        RectTransform* rt = m.rects[i];
        GameObject& obj = rt->gameObject();
        const Belongs where = Place(obj, canvas);
        if (where == Belongs::Elsewhere) {
            m.rects[kept++] = rt;
            continue;
        }
        const std::uint8_t kind = LayoutMarks::queued(*rt);
        LayoutMarks::queued(*rt) = 0;
        if (where == Belongs::Nowhere) continue;
        if (kind == kLayout) {
            if (Transform* parent = obj.transform().parent()) ChildrenChanged(*parent, m);
            PickSubtree(obj, m);
        } else {
            Pick(rt, m);
        }
    }
    m.rects.resize(kept);
}

// Moves this canvas's group marks shallower than `below` into the pass, deepest first.
void TakeGroups(const Canvas* canvas, int below, size_t from, Marks& m)
{
    size_t kept = 0;
    for (size_t i = 0; i < m.groups.size(); ++i) {
        LayoutGroup* g = m.groups[i];
        GameObject& obj = g->gameObject();
        const Belongs where = Place(obj, canvas);
        const int depth = where == Belongs::Here ? Depth(obj) : 0;
        if (where == Belongs::Elsewhere || (where == Belongs::Here && depth >= below)) {
            m.groups[kept++] = g;
            continue;
        }
        LayoutMarks::queued(*g) = false;
        if (where == Belongs::Nowhere || !g->enabled) continue; // a disabled group is marked again when enabled
        const auto at = std::find_if(m.toLayOut.begin() + static_cast<std::ptrdiff_t>(from), m.toLayOut.end(),
                                     [&](const std::pair<int, LayoutGroup*>& e) { return e.first < depth; });
        m.toLayOut.insert(at, {depth, g});
    }
    m.groups.resize(kept);
}

void SyncTree(const GameObject& obj)
{
    if (const RectTransform* rt = obj.GetComponent<RectTransform>()) rt->Sync();
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) SyncTree(child->gameObject());
}

// Inner groups before the groups that hold them.
void CollectGroups(const GameObject& obj, std::vector<LayoutGroup*>& out)
{
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) CollectGroups(child->gameObject(), out);
    if (LayoutGroup* g = obj.GetComponent<LayoutGroup>(); g && g->enabled) out.push_back(g);
}

} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& root)
{
    Install();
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
    Install();
    Marks& m = State();
    if (m.rects.empty() && m.groups.empty()) return; // a still interface
    const Canvas* canvas = root.GetComponent<Canvas>();
    m.toSync.clear();
    m.toLayOut.clear();
    TakeRects(canvas, m);
    // One pass over the marked groups, deepest first, as the whole-tree pass did in its order:
    // a group that changes its own size marks its parent's group, which comes later in this
    // pass; groups inside one that laid out are looked at again in the next pass.
    constexpr int kAll = 1 << 30;
    TakeGroups(canvas, kAll, 0, m);
    for (size_t i = 0; i < m.toLayOut.size(); ++i) {
        const auto [depth, g] = m.toLayOut[i];
        // The marks a group's own layout leaves on its children do not bring it back.
        m.layingOut = g;
        if (g->RebuildIfChanged()) {
            TakeRects(canvas, m);
            TakeGroups(canvas, depth, i + 1, m);
        }
        m.layingOut = nullptr;
    }
    TakeRects(canvas, m);
    for (RectTransform* rt : m.toSync) {
        LayoutMarks::picked(*rt) = false;
        rt->Sync();
    }
    m.synced += m.toSync.size();
    m.toSync.clear();
    m.toLayOut.clear();
}

void LayoutRebuilder::MarkLayout(RectTransform& rt)
{
    Install();
    QueueRect(&rt, kLayout, State());
}

void LayoutRebuilder::MarkGroup(LayoutGroup& group)
{
    Install();
    QueueGroup(&group, State());
}

void LayoutRebuilder::MarkSubtree(GameObject& obj)
{
    Install();
    obj.transform().Watch();
    QueueBelow(obj, State());
}

void LayoutRebuilder::Forget(RectTransform& rt)
{
    Marks& m = State();
    if (LayoutMarks::queued(rt)) m.rects.erase(std::remove(m.rects.begin(), m.rects.end(), &rt), m.rects.end());
    if (LayoutMarks::picked(rt)) m.toSync.erase(std::remove(m.toSync.begin(), m.toSync.end(), &rt), m.toSync.end());
    LayoutMarks::queued(rt) = 0;
    LayoutMarks::picked(rt) = false;
}

void LayoutRebuilder::Forget(LayoutGroup& group)
{
    Marks& m = State();
    if (LayoutMarks::queued(group))
        m.groups.erase(std::remove(m.groups.begin(), m.groups.end(), &group), m.groups.end());
    m.toLayOut.erase(std::remove_if(m.toLayOut.begin(), m.toLayOut.end(),
                                    [&](const std::pair<int, LayoutGroup*>& e) { return e.second == &group; }),
                     m.toLayOut.end());
    LayoutMarks::queued(group) = false;
}

std::size_t LayoutRebuilder::PendingCount()
{
    const Marks& m = State();
    return m.rects.size() + m.groups.size();
}

std::uint64_t LayoutRebuilder::SyncCount() { return State().synced; }

} // namespace tf
