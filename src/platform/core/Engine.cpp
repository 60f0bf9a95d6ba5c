#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/TweenEngine.h"

namespace tf {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine()
    : log_(std::make_unique<Log>()), random_(std::make_unique<Random>()), input_(std::make_unique<Input>()),
      physics_(std::make_unique<Physics>()), tweens_(std::make_unique<TweenEngine>()),
      haptics_(std::make_unique<LoggingHaptics>()), saveStore_(std::make_unique<MemorySaveStore>()),
      audio_(std::make_unique<NullAudio>())
{
    // Engines can nest: the one current before is remembered, and the destructor puts it back.
    previous_ = gCurrent;
    gCurrent = this;
    log_->clock = [this] { return time_; };
}

Engine::~Engine()
{
    Engine* const before = gCurrent;
    gCurrent = this; // destructors below may reach the engine through Current()
    FlushSaves();
    routines_.StopAll();
    tweens_->KillAll();
    for (auto& obj : objects_)
        if (!obj->transform().parent() && !obj->pendingDestroy_) {
            obj->pendingDestroy_ = true;
            marked_.push_back(obj.get());
        }
    destroysPending_ = true; // so that every component hears OnDestroyed (cameras leave the static list)
    FlushDestroys();
    objects_.clear();
    gCurrent = before == this ? previous_ : before;
}

Engine& Engine::Current()
{
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

Engine::CurrentScope::CurrentScope(Engine& engine) : before_(gCurrent) { gCurrent = &engine; }
Engine::CurrentScope::~CurrentScope() { gCurrent = before_; }

GameObject* Engine::CreateObject(const std::string& name, Transform* parent)
{
    Transform::NoteChange();
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* obj = objects_.back().get();
    obj->serial_ = nextSerial_++;
    if (parent) obj->transform().SetParent(parent, false);
    return obj;
}

GameObject* Engine::Instantiate(const Template& tpl, Vec3 position, Vec3 eulerAngles, Transform* parent)
{
    // Components added by the builder wait until the tree is complete, so OnCreate can find its
    // siblings and children.
    BeginConstruction();
    GameObject* obj = CreateObject(tpl.name, parent);
    obj->transform().SetPosition(position);
    obj->transform().SetEulerAngles(eulerAngles);
    if (tpl.build) tpl.build(*obj);
    EndConstruction();
    return obj;
}

void Engine::EndConstruction()
{
    assert(constructionDepth_ > 0);
    if (--constructionDepth_ > 0) return;
    // Creation steps may instantiate more objects; those are appended and created in turn.
    std::vector<Component*> batch;
    while (!pendingCreate_.empty()) {
        // Swapped out first, as OnCreate may add to pendingCreate_ and would otherwise move the
        // vector being walked.
        batch.swap(pendingCreate_);
        for (Component* c : batch) CreateIfReady(c);
        batch.clear();
    }
}

void Engine::RegisterComponent(Component* c)
{
    c->order_ = nextOrder_++;
    components_.push_back(c);
    updaters_.push_back(c);
    // Which lookups a component joins depends on its type alone: asked once per type.
    RegistryMatches& m = matches_[std::type_index(typeid(*c))];
    if (m.known != registries_.size()) {
        m.matching.clear();
        for (auto& [key, r] : registries_)
            if (r->matches(c)) m.matching.push_back(r.get());
        m.known = registries_.size();
    }
    for (TypeRegistry* r : m.matching) r->members.push_back(c);
    if (constructionDepth_ > 0)
        pendingCreate_.push_back(c);
    else
        CreateIfReady(c);
}

void Engine::Unpark(Component* c)
{
    if (!c->parked_ || c->dead_ || c->asleep_) return;
    c->parked_ = false;
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    const auto at = [this](size_t i) { return updaters_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (!updating_) {
        updaters_.insert(std::upper_bound(updaters_.begin(), updaters_.end(), c, byOrder), c);
        return;
    }
    // Shown during the per-frame pass: it takes its place in creation order, so it still updates
    // this frame when it comes after the component being updated, as if it had never left.
    const Component* current = updaters_[pass_.next];
    if (c->order_ > current->order_) {
        updaters_.insert(std::upper_bound(at(pass_.next + 1), at(pass_.end), c, byOrder), c);
        ++pass_.end;
    } else {
        updaters_.insert(std::upper_bound(at(0), at(pass_.kept), c, byOrder), c);
        ++pass_.kept;
        ++pass_.next;
        ++pass_.end;
    }
}

void Engine::CreateIfReady(Component* c)
{
    if (c->dead_ || c->created_) return;
    GameObject& obj = c->gameObject();
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return; // created on first activation
    // Set before OnCreate, so that a re-entrant call does not create it twice; queued before too,
    // so it starts ahead of components its OnCreate adds.
    c->created_ = true;
    startQueue_.push_back(c);
    c->OnCreate();
    if (!c->dead_ && obj.activeInHierarchy() && c->enabled) c->OnEnable();
}

void Engine::Destroy(GameObject* obj)
{
    if (!obj || obj->IsDestroyed()) return;
    const bool already = obj->pendingDestroy_;
    obj->pendingDestroy_ = true;
    if (!already) marked_.push_back(obj);
    destroysPending_ = true;
    if (!already && obj->colliders_ > 0) ColliderMarks::Note(); // out of reach of rays from now
    if (TransformWatcher* w = Transform::watcher(); w && !already) w->Destroying(*obj);
}

void Engine::Destroy(GameObject* obj, double seconds)
{
    if (!obj || obj->IsDestroyed()) return;
    if (seconds <= 0) {
        Destroy(obj);
        return;
    }
    delayedDestroys_.emplace_back(Ref<GameObject>(obj), playTime_ + seconds);
    nextDelayedDestroy_ = std::min(nextDelayedDestroy_, playTime_ + seconds);
}

void Engine::DontDestroyOnLoad(GameObject* obj)
{
    // Scene changes look at roots only, so the flag goes on the root and the whole tree stays.
    if (obj) obj->transform().root()->gameObject().dontDestroyOnLoad = true;
}

GameObject* Engine::FindObject(const std::string& name) const
{
    for (const auto& o : objects_)
        if (!o->IsDestroyed() && !o->pendingDestroy_ && o->name == name) return o.get();
    return nullptr;
}

void Engine::RegisterScene(int index, const std::string& name, std::function<void(Engine&)> build)
{
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.index == index; }),
                  scenes_.end());
    scenes_.push_back({index, name, std::move(build)});
}

void Engine::LoadScene(int index)
{
    const bool known =
        std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.index == index; });
    if (!known) {
        log_->Error("Scene " + std::to_string(index) + " is not registered");
        return;
    }
    // Carried out near the end of Step, so the running frame finishes its updates in the old
    // scene; a later request replaces this one.
    pendingScene_ = index;
}

void Engine::LoadScene(const std::string& name)
{
    for (const SceneInfo& s : scenes_)
        if (s.name == name) {
            pendingScene_ = s.index;
            return;
        }
    log_->Error("Scene " + name + " is not registered");
}

void Engine::LoadSceneNow(int index)
{
    pendingScene_ = -1;
    DoLoadScene(index);
}

void Engine::DoLoadScene(int index)
{
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.index == index; });
    if (it == scenes_.end()) {
        log_->Error("Scene " + std::to_string(index) + " is not registered");
        return;
    }
    const SceneInfo scene = *it; // the builder may register scenes
    // A new scene starts in play, whatever panel stood over the last one.
    playPaused_ = false;
    for (auto& obj : objects_)
        if (!obj->transform().parent() && !obj->dontDestroyOnLoad && !obj->pendingDestroy_) {
            obj->pendingDestroy_ = true;
            marked_.push_back(obj.get());
        }
    destroysPending_ = true;
    FlushDestroys();
    activeScene_ = scene;
    BeginConstruction();
    if (scene.build) scene.build(*this);
    EndConstruction();
}

void Engine::Step(float dt)
{
    Engine* const outer = gCurrent;
    gCurrent = this;
    deltaTime_ = dt;
    time_ += dt;
    const bool playing = !playPaused_;
    if (playing) playTime_ += dt;
    ++frame_;
    audio_->SetTime(time_);
    routines_.BeginFrame(playTime_, frame_);

    RunStarts();

    // Components made during this pass are appended and first update next frame; those found
    // to have no step, or dead, are dropped as the pass goes.
    // Components of hidden objects are parked out of the list until shown (see Unpark).
    updating_ = true;
    pass_ = {0, 0, updaters_.size()};
    for (; pass_.next < pass_.end; ++pass_.next) {
        Component* c = updaters_[pass_.next];
        if (c->hasNoUpdate_ || c->dead_) continue;
        const GameObject& obj = c->gameObject();
        if (!obj.activeInHierarchy() || c->asleep_) {
            c->parked_ = true;
            continue;
        }
        if (c->started_ && c->enabled && (playing || c->UpdatesWhilePlayPaused())) {
            c->OnUpdate();
            if (c->hasNoUpdate_ || c->dead_) continue;
            if (!obj.activeInHierarchy() || c->asleep_) {
                c->parked_ = true;
                continue;
            }
        }
        if (pass_.kept != pass_.next) updaters_[pass_.kept] = c;
        ++pass_.kept;
    }
    updating_ = false;
    updaters_.erase(updaters_.begin() + static_cast<std::ptrdiff_t>(pass_.kept),
                    updaters_.begin() + static_cast<std::ptrdiff_t>(pass_.end));

    if (playing) {
        routines_.Tick(playTime_, frame_);
        tweens_->Update(dt);
    }

    // Looked through only once the earliest is due; objects gone meanwhile leave with it.
    if (playing && !delayedDestroys_.empty() && nextDelayedDestroy_ <= playTime_ + 1e-9) {
        size_t kept = 0;
        nextDelayedDestroy_ = kNever;
        for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
            auto& d = delayedDestroys_[i];
            if (!d.first) continue;
            if (d.second > playTime_ + 1e-9) {
                nextDelayedDestroy_ = std::min(nextDelayedDestroy_, d.second);
                if (kept != i) delayedDestroys_[kept] = std::move(d);
                ++kept;
                continue;
            }
            dueDestroys_.push_back(d.first.get());
        }
        delayedDestroys_.resize(kept);
        for (GameObject* obj : dueDestroys_) Destroy(obj);
        dueDestroys_.clear();
    }

    FlushDestroys();

    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        pendingScene_ = -1;
        DoLoadScene(index);
    }
    input_->EndFrame();
    FlushSaves();
    gCurrent = outer;
}

void Engine::RunStarts()
{
    // Components created by a start-up step join the queue and start in the same pass; those
    // on hidden objects or disabled wait for a later frame.
    size_t kept = 0;
    // By index, since OnStart may grow the queue and move its storage. kept never passes i, so
    // waiting entries are written only over ones already read.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (c->started_ || c->dead_) continue;
        if (!c->enabled || !c->gameObject().activeInHierarchy()) {
            startQueue_[kept++] = c;
            continue;
        }
        c->started_ = true;
        c->OnStart();
    }
    startQueue_.resize(kept);
}

namespace {

// Takes `gone` out of `list`, both in creation order (`before`), keeping the order of the rest:
// each is found by binary search and what stands between them slides down in runs, so the cost is
// what went and the tail behind it, not a test of every entry. When much of the list went (a scene
// unloaded), one pass over it with `isGone` is cheaper.
template <class T, class Item, class Before, class IsGone>
void EraseGone(std::vector<T>& list, const std::vector<Item*>& gone, Before before, IsGone isGone,
               std::vector<size_t>& at)
{
    if (gone.empty() || list.empty()) return;
    if (gone.size() * 16 > list.size()) {
        list.erase(std::remove_if(list.begin(), list.end(), isGone), list.end());
        return;
    }
    at.clear();
    for (Item* g : gone) {
        const auto it = std::lower_bound(list.begin(), list.end(), g, before);
        if (it != list.end() && &**it == g) at.push_back(static_cast<size_t>(it - list.begin()));
    }
    if (at.empty()) return;
    at.erase(std::unique(at.begin(), at.end()), at.end()); // an object destroyed twice over
    auto out = list.begin() + static_cast<std::ptrdiff_t>(at.front());
    for (size_t j = 0; j < at.size(); ++j) {
        const size_t end = j + 1 < at.size() ? at[j + 1] : list.size();
        out = std::move(list.begin() + static_cast<std::ptrdiff_t>(at[j] + 1),
                        list.begin() + static_cast<std::ptrdiff_t>(end), out);
    }
    list.erase(out, list.end());
}

} // namespace

void Engine::FlushDestroys()
{
    if (!destroysPending_) return;
    Transform::NoteChange();
    const auto bySerial = [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; };
    // Destruction steps may destroy more objects; repeat until none is left marked. Each round takes
    // the marked objects in creation order, as a walk through every object would meet them.
    while (destroysPending_) {
        destroysPending_ = false;
        round_.swap(marked_);
        std::sort(round_.begin(), round_.end(), bySerial);
        roots_.clear();
        for (GameObject* obj : round_) {
            if (!obj->pendingDestroy_ || obj->IsDestroyed()) continue;
            bool ancestorMarked = false;
            // (A parent already gone, that a destruction step gave a child, takes nothing with it.)
            for (const Transform* p = obj->transform().parent(); p; p = p->parent())
                if (p->gameObject().pendingDestroy_ && !p->gameObject().IsDestroyed()) ancestorMarked = true;
            if (!ancestorMarked) roots_.push_back(obj);
        }
        for (GameObject* r : roots_) DestroySubtree(r);
        // A marked object that a destruction step took out from under a marked parent is still
        // marked: it goes in the next round, at this frame's end all the same.
        for (GameObject* obj : round_)
            if (!obj->IsDestroyed()) {
                marked_.push_back(obj);
                destroysPending_ = true;
            }
        round_.clear();
    }
    if (goneComponents_.empty() && goneObjects_.empty()) return;
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    std::sort(goneComponents_.begin(), goneComponents_.end(), byOrder);
    std::sort(goneObjects_.begin(), goneObjects_.end(), bySerial);
    // These lists are in creation order; the two below are not, and short.
    const auto dead = [](Component* c) { return c->dead_; };
    EraseGone(components_, goneComponents_, byOrder, dead, positions_);
    EraseGone(updaters_, goneComponents_, byOrder, dead, positions_);
    for (auto& [key, r] : registries_) EraseGone(r->members, goneComponents_, byOrder, dead, positions_);
    pendingCreate_.erase(std::remove_if(pendingCreate_.begin(), pendingCreate_.end(), dead), pendingCreate_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
    const auto objectBefore = [](const std::unique_ptr<GameObject>& a, const GameObject* b) {
        return a->serial_ < b->serial_;
    };
    goneComponents_.clear();
    EraseGone(
        objects_, goneObjects_, objectBefore, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); },
        positions_);
    goneObjects_.clear();
}

void Engine::DestroySubtree(GameObject* obj)
{
    // Children first, as a copy: destruction steps may re-parent.
    const std::vector<Transform*> kids = obj->transform().children();
    for (Transform* child : kids) DestroySubtree(&child->gameObject());
    for (auto& c : obj->components_) {
        if (c->dead_) continue;
        routines_.StopOwnedBy(c.get());
        if (c->created_) c->OnDestroyed();
        c->dead_ = true;
        goneComponents_.push_back(c.get());
    }
    obj->life_->alive = false;
    goneObjects_.push_back(obj);
    ++destroyed_;
    obj->transform().SetParent(nullptr, false);
}

void Engine::Pause()
{
    paused_ = true;
    audio_->Pause();
    ForEachLiveComponent([](Component& c) { c.OnPause(); });
    // After the OnPause steps, so that what they store is saved as well.
    FlushSaves();
}

void Engine::Resume()
{
    paused_ = false;
    audio_->Resume();
    ForEachLiveComponent([](Component& c) { c.OnResume(); });
}

void Engine::Quit()
{
    quitRequested_ = true;
    ForEachLiveComponent([](Component& c) { c.OnQuit(); });
    FlushSaves();
}

void Engine::SetHaptics(std::unique_ptr<Haptics> h)
{
    if (h) haptics_ = std::move(h);
}

void Engine::SetAudio(std::unique_ptr<Audio> a)
{
    if (!a) return;
    // A bank already taken by the service being replaced goes on to the new one.
    if (audio_->loaded() && !a->loaded()) a->Load(audio_->bank());
    a->SetTime(time_);
    if (paused_) a->Pause();
    audio_ = std::move(a);
}

void Engine::SetSaveStore(std::unique_ptr<SaveStore> s)
{
    if (!s) return;
    saveStore_ = std::move(s);
    // Counts from here, so changes the store already holds do not cause a save.
    savedChanges_ = saveStore_->changeCount();
}

void Engine::FlushSaves()
{
    // Step saves at most once a frame, however many changes were made; an unchanged count means
    // nothing new.
    if (!saveStore_ || !saveStore_->saveAtEndOfFrame || saveStore_->changeCount() == savedChanges_) return;
    savedChanges_ = saveStore_->changeCount();
    saveStore_->Save();
}

} // namespace tf
