#include "engine/scene/world.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

ObjectId allocate_object_id(Object* object);

namespace {
World*& current_world() {
  static World* w = nullptr;
  return w;
}
}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>()) {
  if (!current_world()) current_world() = this;
}

World::~World() {
  clear();
  if (current_world() == this) current_world() = nullptr;
}

World& World::current() { return *current_world(); }
World* World::current_or_null() { return current_world(); }
void World::set_current(World* world) { current_world() = world; }

Object* World::create(std::string name, Transform* parent) {
  auto owned = std::make_unique<Object>(*this, ObjectId{}, std::move(name));
  Object* o = owned.get();
  o->id_ = allocate_object_id(o);
  o->scene_ = active_scene_;
  o->order_ = next_order_++;
  objects_.push_back(std::move(owned));
  // Room for every object, so switching objects on never allocates.
  if (active_.capacity() < objects_.capacity()) active_.reserve(objects_.capacity());
  active_.push_back(o);  // a new object is active on its own and the newest
  o->listed_ = true;
  ++active_version_;
  if (keep_previous_) moved_.push_back(&o->transform());  // else it is never listed: moved_since_record_ holds
  if (parent) o->transform().set_parent(parent, false);
  return o;
}

void World::destroy(Object* object) {
  if (!object || object->destroy_pending_) return;
  // Hooks run at the end of the tick; from now on handles to the subtree read as null.
  std::vector<Object*>& stack = destroy_stack_;
  stack.assign(1, object);
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroy_pending_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
    for (Transform* child : o->transform_.children_) stack.push_back(&child->owner_);
  }
  has_pending_destroy_ = true;
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  destroyed_components_.push_back(component);
  has_pending_destroy_ = true;
}

void World::dont_destroy_on_load(Object* object) {
  if (!object) return;
  object->transform().root()->object().scene_ = -1;
}

size_t World::object_count() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (!o->is_destroyed()) ++n;
  return n;
}

Object* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->is_destroyed() && o->active_in_hierarchy() && o->name == name) return o.get();
  return nullptr;
}

void World::activity_changed(Object& o) {
  if (tearing_down_) return;
  auto at = std::lower_bound(active_.begin(), active_.end(), o.order_,
                             [](const Object* a, uint64_t k) { return a->order_ < k; });
  bool listed = at != active_.end() && *at == &o;
  if (o.active_in_hierarchy_ && !listed && !o.destroy_pending_) {
    active_.insert(at, &o);
    set_listed(o, true);
  } else if (!o.active_in_hierarchy_ && listed) {
    active_.erase(at);
    set_listed(o, false);
  } else {
    return;
  }
  ++active_version_;
}

void World::expect(Component& c) {
  if (c.has_update_) updaters_.expect();
  if (c.has_late_update_) late_updaters_.expect();
  const uint32_t kind = c.kind_index_;
  if (kind >= component_kind::kMax) return;
  if (kinds_.size() <= kind) kinds_.resize(kind + 1);
  if (!kinds_[kind]) kinds_[kind] = std::make_unique<TickList>();
  kinds_[kind]->expect();
}

void World::unexpect(Component& c) {
  if (c.has_update_) updaters_.unexpect();
  if (c.has_late_update_) late_updaters_.unexpect();
  if (c.kind_index_ < kinds_.size()) kinds_[c.kind_index_]->unexpect();
}

void World::list(Component& c) {
  if (c.has_update_) updaters_.insert(c);
  if (c.has_late_update_) late_updaters_.insert(c);
  if (c.kind_index_ < kinds_.size()) kinds_[c.kind_index_]->insert(c);
}

void World::unlist(Component& c) {
  if (c.has_update_) updaters_.erase(c);
  if (c.has_late_update_) late_updaters_.erase(c);
  if (c.kind_index_ < kinds_.size()) kinds_[c.kind_index_]->erase(c);
}

void World::set_listed(Object& o, bool listed) {
  o.listed_ = listed;
  for (auto& c : o.components_) listed ? list(*c) : unlist(*c);
}

void World::transform_moved(Transform& t) {
  // What is being destroyed is never noted again; it leaves the list when it is freed.
  if (tearing_down_ || t.owner_.destroy_pending_) {
    t.moved_since_record_ = false;
    return;
  }
  if (keep_previous_) moved_.push_back(&t);  // else it stays marked and is never noted again
}

void World::keep_previous_positions(bool keep) {
  if (keep == keep_previous_) return;
  keep_previous_ = keep;
  moved_.clear();
  if (!keep) return;
  for (auto& o : objects_)
    if (!o->destroy_pending_) {
      o->transform_.moved_since_record_ = true;
      moved_.push_back(&o->transform_);
    }
}

void World::record_previous_positions() {
  size_t kept = 0;
  for (Transform* t : moved_) {
    if (t->owner_.destroy_pending_)
      moved_[kept++] = t;  // skipped as the destroyed are, until freed
    else
      t->record_previous_position();
  }
  moved_.resize(kept);
}

void World::component_added(Component& c) {
  expect(c);
  if (c.object_->listed_) list(c);
  if (!c.object_->active_in_hierarchy() || c.object_->destroy_pending_) return;  // awakes on activation
  component_became_active(c);
}

void World::component_became_active(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (c.destroyed_ || !c.object_->active_in_hierarchy()) return;
  }
  if (c.enabled_ && !c.enabled_state_) {
    c.enabled_state_ = true;
    c.on_enable();
  }
  if (c.enabled_ && !c.started_) pending_starts_.push_back(&c);
}

void World::component_became_inactive(Component& c) {
  if (!c.enabled_state_) return;
  c.enabled_state_ = false;
  c.on_disable();
}

void World::run_starts() {
  // Starts may create objects whose starts must also run before their first update.
  // The two lists trade places and keep their capacity, so a pooled object that starts late
  // (made idle before its first tick) costs no allocation.
  while (!pending_starts_.empty()) {
    starting_.swap(pending_starts_);
    for (Component* c : starting_) {
      if (!c || c->started_ || c->destroyed_ || !c->is_active_and_enabled()) continue;
      c->started_ = true;
      c->start();
    }
    starting_.clear();
  }
}

// Calls `hook` on every started, active and enabled component, in creation order. Objects made
// during the walk wait for the next tick.
template <class Hook>
void World::run_started(const TickList& list, Hook hook) {
  list.walk(next_order_, [&](Component& c) {
    if (c.started_ && c.is_active_and_enabled()) hook(c);
  });
}

void World::run_updates() {
  run_started(updaters_, [](Component& c) { c.update(); });
}

void World::run_late_updates() {
  run_started(late_updaters_, [](Component& c) { c.late_update(); });
}

void World::run_destroy_hooks(Object& o) {
  o.destroy_hooks_ran_ = true;
  for (auto& c : o.components_) {
    if (c->enabled_state_) {
      c->enabled_state_ = false;
      c->on_disable();
    }
    if (c->awoken_) c->on_destroy();
    routines_->stop_all(c.get());
  }
}

// A component freed before its start ran leaves no pointer behind in the start lists; the slot
// is blanked rather than erased, since run_starts may be walking `starting_` right now.
void World::forget_start(Component* c) {
  for (std::vector<Component*>* list : {&pending_starts_, &starting_})
    for (Component*& slot : *list)
      if (slot == c) slot = nullptr;
}

void World::end_tick() {
  // A hook that asks for this again (a destroy_immediate in on_destroy) is served by the rounds
  // of the call already running, which also keeps the scratch lists below in one owner's hands.
  if (ending_tick_) return;
  ending_tick_ = true;
  // Hooks may destroy more; repeat until nothing is pending.
  for (int rounds = 0; has_pending_destroy_ && rounds < 64; ++rounds) {
    has_pending_destroy_ = false;
    std::vector<Component*>& components = dying_components_;
    components.clear();
    components.swap(destroyed_components_);
    for (Component* c : components) {
      if (c->object_->destroy_pending_) continue;  // goes with its object below
      if (c->enabled_state_) {
        c->enabled_state_ = false;
        c->on_disable();
      }
      if (c->awoken_) c->on_destroy();
      routines_->stop_all(c);
      forget_start(c);
      if (c->object_->listed_) unlist(*c);
      unexpect(*c);
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Object*>& dying = dying_objects_;
    dying.clear();
    for (auto& o : objects_)
      if (o->destroy_pending_) dying.push_back(o.get());
    for (Object* o : dying) run_destroy_hooks(*o);
    for (Object* o : dying)
      for (auto& c : o->components_) forget_start(c.get());
    // Only those whose hooks ran: what the hooks destroyed waits for the next round.
    if (!dying.empty()) {
      for (Object* o : dying) {
        if (!o->destroy_hooks_ran_) continue;
        if (o->listed_) set_listed(*o, false);
        for (auto& c : o->components_) unexpect(*c);
      }
      active_.erase(std::remove_if(active_.begin(), active_.end(), [](Object* o) { return o->destroy_hooks_ran_; }),
                    active_.end());
      moved_.erase(
          std::remove_if(moved_.begin(), moved_.end(), [](Transform* t) { return t->owner_.destroy_hooks_ran_; }),
          moved_.end());
      ++active_version_;
      objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroy_hooks_ran_; }),
                     objects_.end());
    }
  }
  ending_tick_ = false;
}

void World::destroy_immediate(Object* object) {
  if (!object) return;
  destroy(object);
  end_tick();
}

void World::clear_scene_objects(int new_scene) {
  for (auto& o : objects_)
    if (!o->survives_scene_loads()) destroy(o.get());
  end_tick();
  active_scene_ = new_scene;
}

void World::broadcast_application_pause(bool paused) {
  for_each_component<Component>([&](Component& c) { c.on_application_pause(paused); });
}
void World::broadcast_application_focus(bool focused) {
  for_each_component<Component>([&](Component& c) { c.on_application_focus(focused); });
}
void World::broadcast_application_quit() {
  for_each_component<Component>([&](Component& c) { c.on_application_quit(); });
}

void World::clear() {
  for (auto& o : objects_) destroy(o.get());
  end_tick();
  routines_->clear();
  for (Object* o : active_) o->listed_ = false;
  active_.clear();
  moved_.clear();
  tearing_down_ = true;  // what is freed here lets go of children that follow it at once
  objects_.clear();
  tearing_down_ = false;
  updaters_.reset();
  late_updaters_.reset();
  for (auto& kind : kinds_)
    if (kind) kind->reset();
  ++active_version_;
  pending_starts_.clear();
}

}  // namespace engine
