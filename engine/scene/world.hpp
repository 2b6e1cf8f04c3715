#pragma once
// The World owns every object and runs the component hooks of one tick in phases, in object
// creation order (so a tick is deterministic). The frame loop (engine/platform) calls the phases:
//   begin_tick → starts → updates → (routines) → (physics, triggers) → late_updates
//   → (end-of-frame routines) → end_tick (destroys what was destroyed during the tick)
// Objects created during a phase join the next phase that has not started yet for them;
// their start runs at the beginning of the next update phase.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"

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
  // First component of type T on any active object, or null.
  template <class T>
  T* find_component() const {
    for (auto& o : objects_)
      if (!o->is_destroyed() && o->active_in_hierarchy())
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  template <class T, class F>
  void for_each_component(F&& f) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
      Object& o = *objects_[i];
      if (o.is_destroyed() || !o.active_in_hierarchy()) continue;
      for (size_t c = 0; c < o.components_.size(); ++c)
        if (auto* t = component_cast<T>(o.components_[c].get()); t && !t->is_destroyed() && t->enabled()) f(*t);
    }
  }

  // Tick phases.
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
  uint32_t next_serial() { return ++serial_counter_; }

 private:
  template <class Hook>
  void run_started(Hook hook);
  void run_destroy_hooks(Object& object);
  void detach_and_free(Object* object);

  void forget_start(Component* c);

  std::vector<std::unique_ptr<Object>> objects_;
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
