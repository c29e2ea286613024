#pragma once
// The engine: the object table, the scenes, the clock, calls by name, routines, the random
// generator, the log and the services. There is no global state outside this object.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/calls.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/pending_work.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/services.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace pl {

// The output surface's size in pixels, set by the host.
struct Screen {
    int width = 1080;
    int height = 2340;
    float dpi = 440;
};

struct EngineConfig {
    std::uint64_t seed = 12345;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    const Time& time() const { return time_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Services& services() { return services_; }
    // Real-time work in flight, as the services report it (see pending_work.h).
    PendingWork& pendingWork() { return pendingWork_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    ObjectTable& table() { return table_; }
    RoutineRunner& routines() { return routines_; }
    CallScheduler& calls() { return calls_; }

    // Adds a system to the frame steps (not owned; remove it before destroying it).
    void addSystem(EngineSystem& s);
    void removeSystem(EngineSystem& s);
    // A service that is also a system: owned by the services, registered as a system.
    template <class S>
    S& addSystemService(std::unique_ptr<S> s) {
        S& ref = services_.add(std::move(s));
        addSystem(ref);
        return ref;
    }

    // Queues `fn` to run on the main thread at the next poll step. Thread-safe.
    void post(std::function<void()> fn);

    // ----- objects
    // A new empty object, shown, under `parent` (null: a root of the active scene).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` with its children and components, under `parent`. Hooks of the copy
    // run once the whole copy exists; references inside the copied tree point to the copies.
    // Without a parent the copy takes the original's world placement; under a parent it keeps
    // the original's local values unless `instantiateInWorldSpace`.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr,
                            bool instantiateInWorldSpace = false);
    // Destroys the object and its subtree at the end of this frame (or after `delaySeconds` of
    // game time). References to it read as empty at once.
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // Keeps a root object (and its subtree) through scene loads.
    void dontDestroyOnLoad(GameObject& object);
    bool isPersistent(const GameObject& object) const;

    // Scene building: hooks of objects made inside are held back until the outermost scope ends,
    // so builders can set fields before onCreated runs.
    class BuildScope {
      public:
        explicit BuildScope(Engine& e) : e_(e) { ++e_.building_; }
        ~BuildScope() { e_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& e_;
    };

    // ----- lookups (objects being destroyed are never returned)
    // The first shown object with `tag`, in scene order.
    GameObject* findWithTag(std::string_view tag) const;
    // Every shown object with `tag`, in scene order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The first shown object named `name`.
    GameObject* find(std::string_view name) const;
    // The first object named `name`, hidden ones included.
    GameObject* findAny(std::string_view name) const;
    // The active scene's root objects, hidden ones included, in order.
    std::vector<GameObject*> rootObjects() const;
    // Objects that survive scene loads.
    std::vector<GameObject*> persistentObjects() const;
    // The first component of type T on a shown object, in scene order.
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    // The first component whose class is named `typeName`, in scene order.
    Component* findComponentByName(std::string_view typeName, bool includeInactive = false) const;
    // Visits every object in scene order (active scene, then survivors); stop by returning false.
    void forEachObject(const std::function<bool(GameObject&)>& fn) const;
    std::size_t objectCount() const;

    // ----- calls by name
    bool callOperation(Component& target, std::string_view name, const Value& arg);
    // "Component.Operation" on an object; "GameObject.SetActive" addresses the object itself.
    bool callOperation(GameObject& target, std::string_view componentDotOperation,
                       const Value& arg);
    // The same with the argument given as text, read as the operation's parameter type.
    bool callOperationText(GameObject& target, std::string_view componentDotOperation,
                           std::string_view argText);

    // ----- scenes
    // Adds a scene to the build list; returns its build index.
    int registerScene(std::string name, std::function<void(Engine&)> build);
    // Loads a scene: the active one goes at the end of this frame, the new one is built by the
    // next call of frame(), which does nothing else (see Engine::frame). False (and a log line)
    // for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads a scene at once (outside a frame: start-up and tests).
    bool loadSceneNow(int buildIndex);
    const std::string& activeSceneName() const;
    int activeSceneIndex() const { return activeScene_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int sceneIndexOf(std::string_view name) const;

    // ----- the frame
    // One pass of the frame loop, `realDt` seconds after the previous one.
    void frame(float realDt);
    // The app went to the background (true) or came back (false).
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Destroys every object (shut-down and tests).
    void clear();

    // Called by Component::setEnabled.
    void componentEnabledChanged(Component& c);
    void objectActiveChanged(GameObject& o);

  private:
    friend class GameObject;
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        int walking = 0;
    };
    struct SceneInfo {
        std::string name;
        std::function<void(Engine&)> build;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    // Frame steps, in order.
    void advanceClock(float realDt);
    void pollHost();
    void runFirstEnabledHooks();
    void runFixedSteps();
    void dispatchUserInterfaceEvents();
    void runFrameHooks();
    void runDueCallsAndRoutines();
    void advanceAnimation();
    void advanceTweens();
    void runLateHooks();
    void render();
    void runEndOfFrameRoutines();
    void flushDestroyedAndLoadScene();

    // Lifecycle.
    void attached(Component& c);
    void awaken(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void propagateActive(GameObject& o);
    void markDying(GameObject& o);
    void flushDestroyed();
    void finalizeObject(GameObject& o);
    void finalizeComponent(Component& c);
    GameObject& makeObject(std::string name, GameObject* parent);
    void unregister(GameObject& o);
    void endBuild();
    void loadPendingScene();       // both halves at once (start-up, tests)
    void unloadForPendingScene();  // the old scene goes
    void buildScene();             // the new one is built
    GameObject& copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
                         std::vector<Component*>& made);

    template <class F>
    static void walkHooks(HookList& list, int slot, F&& call);
    void addHook(HookList& list, int slot, Component& c);
    void removeHook(HookList& list, int slot, Component& c);
    static void compact(HookList& list, int slot);
    void removeFromHooks(Component& c);

    bool visitTree(GameObject& o, const std::function<bool(GameObject&)>& fn) const;

    Log log_;
    PendingWork pendingWork_;
    Time time_;
    Random random_;
    ObjectTable table_;
    Screen screen_;
    RoutineRunner routines_{time_};
    CallScheduler calls_{time_};
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    HookList frameHooks_, fixedHooks_, lateHooks_;
    std::vector<EngineSystem*> systems_;
    std::vector<SceneInfo> scenes_;
    int activeScene_ = -1;
    int sceneGeneration_ = 0;
    int pendingScene_ = -1;
    int sceneToBuild_ = -1;  // the old scene is gone; the next frame() builds this one
    int building_ = 0;
    float fixedAccumulator_ = 0;
    bool paused_ = false;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    Services services_;  // last member: services go first, before the objects' memory
};

template <class T>
T* Engine::findComponent(bool includeInactive) const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        for (T* t : o.getComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace pl
