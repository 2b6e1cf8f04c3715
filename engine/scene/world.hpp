#pragma once
// The World owns every object and runs the component hooks of one tick in phases, in object
// creation order (so a tick is deterministic). The frame loop (engine/platform) calls the phases:
//   begin_tick → starts → updates → (routines) → (physics, triggers) → late_updates
//   → (end-of-frame routines) → end_tick (destroys what was destroyed during the tick)
// Objects created during a phase join the next phase that has not started yet for them;
// their start runs at the beginning of the next update phase.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/tick_list.hpp"

namespace engine {

class RoutineScheduler;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world in use; set by the engine (and by test fixtures).
  static World& current();
  static World* current_or_null();
  static void set_current(World* world);

  Object* create(std::string name, Transform* parent = nullptr);
  // Destruction happens at the end of the tick (children go with their parent).
  void destroy(Object* object);
  void destroy(Component* component);
  // Destroys at once, for teardown and scene loads between ticks.
  void destroy_immediate(Object* object);
  void dont_destroy_on_load(Object* object);

  // Live (not destroyed) objects in creation order.
  template <class F>
  void for_each_object(F&& f) const {
    for (auto& o : objects_)
      if (!o->is_destroyed()) f(*o);
  }
  size_t object_count() const;
  Object* find(std::string_view name) const;
  // First component of type T on any active object, or null. A final T is read from its kind's
  // own list.
  template <class T>
  T* find_component() const {
    if constexpr (std::is_final_v<T>) {
      const uint32_t kind = component_kind::of<T>();
      if (kind < component_kind::kMax) {
        if (kind >= kinds_.size() || !kinds_[kind]) return nullptr;
        return static_cast<T*>(kinds_[kind]->find([](Component& c) { return !c.is_destroyed(); }));
      }
    }
    for (Object* o : active_)
      if (!o->is_destroyed())
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  // Enabled components of type T on active objects, in tick order. A final T is read from its
  // kind's own list; any other walks every active object.
  template <class T, class F>
  void for_each_component(F&& f) const {
    if constexpr (std::is_final_v<T>) {
      const uint32_t kind = component_kind::of<T>();
      if (kind < component_kind::kMax) {
        if (kind < kinds_.size() && kinds_[kind])
          kinds_[kind]->walk(UINT64_MAX, [&](Component& c) {
            if (!c.is_destroyed() && c.enabled()) f(static_cast<T&>(c));
          });
        return;
      }
    }
    walk_active(UINT64_MAX, [&](Object& o) {
      for (size_t c = 0; c < o.components_.size(); ++c)
        if (auto* t = component_cast<T>(o.components_[c].get()); t && !t->is_destroyed() && t->enabled()) f(*t);
    });
  }

  // Tick phases.
  // Notes where every live object stands, for interpolated drawing (Transform::previous_position).
  void record_previous_positions();
  // Whether previous positions are kept at all: a run that never draws between ticks (headless)
  // saves the bookkeeping. Switched back on, every object is noted at the next record.
  void keep_previous_positions(bool keep);
  void run_starts();
  void run_updates();
  void run_late_updates();
  void end_tick();

  // Scene loads: destroy every object that does not survive, now.
  void clear_scene_objects(int new_scene);
  int active_scene() const { return active_scene_; }

  void broadcast_application_pause(bool paused);
  void broadcast_application_focus(bool focused);
  void broadcast_application_quit();

  RoutineScheduler& routines() { return *routines_; }

  // Destroy everything (end of a test or of the program).
  void clear();

  // Called by Object/Component.
  void component_added(Component& component);
  void component_became_active(Component& component);
  void component_became_inactive(Component& component);
  void activity_changed(Object& object);
  void transform_moved(Transform& transform);
  uint32_t next_serial() { return ++serial_counter_; }

 private:
  template <class Hook>
  void run_started(const TickList& list, Hook hook);
  // The tick lists follow the components of the objects in active_.
  void expect(Component& c);
  void unexpect(Component& c);
  void list(Component& c);
  void unlist(Component& c);
  void set_listed(Object& o, bool listed);
  void run_destroy_hooks(Object& object);
  void detach_and_free(Object* object);

  void forget_start(Component* c);
  // Calls `f` on each object that is active and not destroyed when the walk reaches it, in
  // creation order, up to those created from `end_order` on. `f` may switch objects on and off:
  // the walk goes on after the last object it visited.
  template <class F>
  void walk_active(uint64_t end_order, F&& f) const {
    uint64_t version = active_version_;
    for (size_t i = 0; i < active_.size();) {
      Object& o = *active_[i];
      uint64_t order = o.order_;
      if (order >= end_order) return;
      if (!o.destroy_pending_) f(o);
      if (version == active_version_) {
        ++i;
        continue;
      }
      version = active_version_;
      i = static_cast<size_t>(std::upper_bound(active_.begin(), active_.end(), order,
                                               [](uint64_t k, const Object* a) { return k < a->order_; }) -
                              active_.begin());
    }
  }

  std::vector<std::unique_ptr<Object>> objects_;
  // The objects active in their hierarchy (destroyed ones until they are freed), in creation
  // order, so the tick's walks skip the idle ones (pooled bullets, hidden screens) without
  // touching them. The version grows with every change, for walks that change it.
  std::vector<Object*> active_;
  uint64_t active_version_ = 0;
  // Their components with an update, with a late update, and of each kind (by kind number).
  TickList updaters_, late_updaters_;
  std::vector<std::unique_ptr<TickList>> kinds_;  // boxed: a walk's list stays put while more kinds come
  uint64_t next_order_ = 0;
  // Transforms whose world placement may have changed since their previous position was noted;
  // the others already hold it.
  std::vector<Transform*> moved_;
  bool keep_previous_ = true;
  std::vector<Component*> pending_starts_;
  std::vector<Component*> starting_;  // the batch run_starts is walking
  std::vector<Component*> destroyed_components_;
  // Scratch lists of destroy and end_tick, kept so that steady destroying allocates nothing.
  std::vector<Object*> destroy_stack_;
  std::vector<Component*> dying_components_;
  std::vector<Object*> dying_objects_;
  std::unique_ptr<RoutineScheduler> routines_;
  uint32_t serial_counter_ = 0;
  int active_scene_ = 0;
  bool has_pending_destroy_ = false;
  bool tearing_down_ = false;
  bool ending_tick_ = false;
};

// Shorthands on the current world.
inline Object* create_object(std::string name, Transform* parent = nullptr) {
  return World::current().create(std::move(name), parent);
}
inline void destroy(Object* object) {
  if (object) World::current().destroy(object);
}
inline void destroy(Component* component) {
  if (component) World::current().destroy(component);
}
inline void dont_destroy_on_load(Object* object) { World::current().dont_destroy_on_load(object); }

}  // namespace engine
