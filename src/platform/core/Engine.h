// The engine: owns every object of the running scene and the services, and runs frames.
//
// Order of one frame (Step):
//  1. time advances by the frame time;
//  2. start-up steps: every component that is created, enabled, on an active object and not yet
//     started, in creation order (components created by a start-up step start in the same pass);
//  3. per-frame steps of started, enabled components on active objects, in creation order;
//     components created during this pass first update next frame;
//  4. the routine phase (see Routine.h for when a wait is tested);
//  5. the tween service's update;
//  6. delayed destructions whose time has come are issued;
//  7. end of frame: objects marked for destruction go, children with them; references to them
//     then compare absent;
//  8. a requested scene load happens: every object not marked to survive goes and the new scene
//     is built (its creation steps run; its start-up steps run at the next frame);
//  9. input edges (pressed, released, keys) are cleared;
// 10. a save store that saves at the end of the frame is saved if the frame changed it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tf {

class TweenEngine;
class Physics;
class Input;
class Log;
class Random;
class Haptics;
class SaveStore;
class Audio;

// A builder that makes an object tree with its components and values; Instantiate runs it.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

struct SceneInfo {
    int index = -1;
    std::string name;
    std::function<void(Engine&)> build;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in; there is one at a time.
    static Engine& Current();
    static bool HasCurrent();
    // Makes `engine` the current one until the scope closes: for a second engine run for a while
    // beside the game's (the hint search), whose frames must reach their own engine.
    class CurrentScope {
    public:
        explicit CurrentScope(Engine& engine);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* before_;
    };

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    template <class T, class... Args>
    T* CreateWithComponent(const std::string& name, Args&&... args)
    {
        BeginConstruction();
        GameObject* obj = CreateObject(name);
        T* comp = obj->AddComponent<T>(std::forward<Args>(args)...);
        EndConstruction();
        return comp;
    }
    GameObject* Instantiate(const Template& tpl, Vec3 position = {}, Vec3 eulerAngles = {},
                            Transform* parent = nullptr);
    void Destroy(GameObject* obj);
    void Destroy(GameObject* obj, double seconds);
    void DontDestroyOnLoad(GameObject* obj);

    // Lookups by type read a registry the engine keeps per type asked for: built once by a scan,
    // then kept up to date as components come and go, so a lookup costs what changed.
    template <class T>
    T* FindObjectOfType() const
    {
        for (Component* c : Registry<T>())
            if (!c->dead_ && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const
    {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // The same objects as FindObjectsOfType, visited without building a list.
    template <class T, class F>
    void ForEachObjectOfType(F&& f) const
    {
        const std::vector<Component*>& members = Registry<T>();
        for (size_t i = 0; i < members.size(); ++i) {
            Component* c = members[i];
            if (!c->dead_ && c->gameObject().activeInHierarchy()) f(*static_cast<T*>(c));
        }
    }
    GameObject* FindObject(const std::string& name) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Objects destroyed so far: while it stays the same, every reference still names what it did.
    std::uint64_t DestroyedCount() const { return destroyed_; }

    // Scenes.
    void RegisterScene(int index, const std::string& name, std::function<void(Engine&)> build);
    // Takes effect at the end of the current frame.
    void LoadScene(int index);
    void LoadScene(const std::string& name);
    // Loads at once: for hosts and tests, outside a frame.
    void LoadSceneNow(int index);
    int activeSceneIndex() const { return activeScene_.index; }
    const std::string& activeSceneName() const { return activeScene_.name; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    // Frame loop.
    void Step(float dt);
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frame_; }
    int targetFrameRate = 120;

    void Pause();
    void Resume();
    void Quit();
    bool paused() const { return paused_; }
    // Play stands still while frames go on: routines, tweens and timed destruction wait, and of
    // the per-frame steps only those that run while play is paused (the UI's) take place. A panel
    // over the level sets it; a scene load clears it.
    void SetPlayPaused(bool on) { playPaused_ = on; }
    bool playPaused() const { return playPaused_; }
    // The clock of routines and timed destruction: time() without the spans play stood still.
    double playTime() const { return playTime_; }
    bool quitRequested() const { return quitRequested_; }

    // Services.
    RoutineScheduler& routines() { return routines_; }
    TweenEngine& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    Haptics& haptics() { return *haptics_; }
    SaveStore& saveStore() { return *saveStore_; }
    // Silent (NullAudio) until a host with a device gives it one; paused and resumed with the engine.
    Audio& audio() { return *audio_; }
    void SetHaptics(std::unique_ptr<Haptics> h);
    void SetSaveStore(std::unique_ptr<SaveStore> s);
    void SetAudio(std::unique_ptr<Audio> a);
    // Saves a store that asks to be saved at the end of the frame, if it changed since it was
    // last saved: the end of every frame, and pause, quit and shutdown.
    void FlushSaves();

    // Objects made between Begin and End get their creation steps together at End.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* c);
    void CreateIfReady(Component* c);
    // A parked component (its object hidden, or itself asleep, when the per-frame pass met it)
    // goes back in the pass's list when its object is shown and it is awake.
    void Unpark(Component* c);
    void RunStarts();
    void FlushDestroys();
    void DestroySubtree(GameObject* obj);
    void DoLoadScene(int index);
    struct TypeRegistry {
        bool (*matches)(const Component*);
        std::vector<Component*> members; // in creation order
    };
    template <class T>
    const std::vector<Component*>& Registry() const
    {
        const void* key = &typeid(T);
        for (const auto& [k, r] : registries_)
            if (k == key) return r->members;
        auto r = std::make_unique<TypeRegistry>();
        r->matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        for (Component* c : components_)
            if (!c->dead_ && r->matches(c)) r->members.push_back(c);
        registries_.emplace_back(key, std::move(r));
        return registries_.back().second->members;
    }
    template <class F>
    void ForEachLiveComponent(F f)
    {
        for (size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->dead_ && components_[i]->created_) f(*components_[i]);
    }

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Components that may have a per-frame step, in creation order; one whose step turns out to be
    // the base one leaves at its first frame, so the loop visits only those that update.
    std::vector<Component*> updaters_;
    // The per-frame pass over updaters_: entries before `kept` stay, `next` is being updated,
    // those from `next` to `end` are still to come this frame.
    struct Pass {
        size_t kept = 0, next = 0, end = 0;
    };
    Pass pass_;
    bool updating_ = false;
    mutable std::vector<std::pair<const void*, std::unique_ptr<TypeRegistry>>> registries_;
    // Per component type, the registries it belongs in, as of the first `known` registries.
    struct RegistryMatches {
        size_t known = 0;
        std::vector<TypeRegistry*> matching;
    };
    std::unordered_map<std::type_index, RegistryMatches> matches_;
    std::vector<Component*> pendingCreate_;
    // Created components not yet started: only these are looked at by the start-up pass.
    std::vector<Component*> startQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
    static constexpr double kNever = 1e300;
    double nextDelayedDestroy_ = kNever; // the earliest time in delayedDestroys_
    std::vector<GameObject*> dueDestroys_;
    // Objects marked for destruction and not yet gone, in no order; the flush takes them by
    // creation order. What it destroyed is taken out of the lists by these, not by a walk.
    std::vector<GameObject*> marked_, round_, roots_, goneObjects_;
    std::vector<Component*> goneComponents_;
    std::vector<size_t> positions_;
    std::uint64_t nextSerial_ = 1;
    std::vector<SceneInfo> scenes_;
    SceneInfo activeScene_;
    int pendingScene_ = -1;
    int constructionDepth_ = 0;
    bool destroysPending_ = false;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t destroyed_ = 0;

    double time_ = 0;
    double playTime_ = 0;
    bool playPaused_ = false;
    float deltaTime_ = 0;
    std::uint64_t frame_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;

    RoutineScheduler routines_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<SaveStore> saveStore_;
    std::unique_ptr<Audio> audio_;
    Engine* previous_ = nullptr;
    std::uint64_t savedChanges_ = 0;
};

// Short forms for game code.
inline GameObject* Instantiate(const Template& tpl, Vec3 position = {}, Vec3 eulerAngles = {},
                               Transform* parent = nullptr)
{
    return Engine::Current().Instantiate(tpl, position, eulerAngles, parent);
}
inline void Destroy(GameObject* obj) { Engine::Current().Destroy(obj); }
inline void Destroy(GameObject* obj, double seconds) { Engine::Current().Destroy(obj, seconds); }
template <class T>
T* FindObjectOfType()
{
    return Engine::Current().FindObjectOfType<T>();
}
inline float DeltaTime() { return Engine::Current().deltaTime(); }
inline double TimeNow() { return Engine::Current().time(); }

} // namespace tf