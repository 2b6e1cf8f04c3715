/*
 * Keeps object ids, world placement and active state consistent while the object tree changes. An
 * id pairs a slot with a generation, so one held past its object's release resolves to null.
 * Placement setters store local values and call touch, which marks the subtree stale; the next
 * read recomputes through refresh_world. An active change takes two passes:
 * refresh_active_in_hierarchy settles the subtree's flags, then propagate_active_change reports
 * component by component to the world, so hooks see settled flags.
 */
#include "engine/scene/object.hpp"

#include <algorithm>

#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Every object of the process, by slot. A freed slot's generation moves on, so old ids fail.
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Registry {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

ObjectId allocate_object_id(Object* object) {
  Registry& r = registry();
  uint32_t index;
  if (!r.free.empty()) {
    // The slot freed last is reused first: after releasing {3, 1} the next object gets {3, 2}, and
    // {3, 1} no longer resolves.
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].object = object;
  return {index, r.slots[index].generation};
}

void release_object_id(ObjectId id) {
  Registry& r = registry();
  // This also makes a second release of the same id do nothing; otherwise the slot would be listed
  // as free twice and handed to two objects.
  if (id.index >= r.slots.size() || r.slots[id.index].generation != id.generation) return;
  r.slots[id.index].object = nullptr;
  ++r.slots[id.index].generation;
  r.free.push_back(id.index);
}

// Still returns an object whose destruction is pending; is_alive and ObjectRef::get filter those
// out.
Object* resolve(ObjectId id) {
  Registry& r = registry();
  if (id.index >= r.slots.size() || r.slots[id.index].generation != id.generation) return nullptr;
  return r.slots[id.index].object;
}

bool is_alive(ObjectId id) {
  Object* o = resolve(id);
  return o && !o->is_destroyed();
}

ObjectRef::ObjectRef(Object* object) {
  if (object) id_ = object->id();
}

Object* ObjectRef::get() const {
  Object* o = resolve(id_);
  return o && !o->is_destroyed() ? o : nullptr;
}

uint32_t component_kind::allocate() {
  static uint32_t next = 0;
  return next++;
}

// --- Transform -------------------------------------------------------------------------------

Vec3 Transform::transform_point(Vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, rotation 90 and position (5, 0, 0), the point
  // (1, 0, 0) goes to (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  Vec3 p = engine::rotate_z(scale(local, local_scale_), local_rotation_z_) + local_position_;
  return parent_ ? parent_->transform_point(p) : p;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  // Undoes the steps in reverse, outermost ancestor first. An axis scaled to nearly zero cannot be
  // undone and yields 0 instead of infinity or NaN.
  Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
  p = engine::rotate_z(p - local_position_, -local_rotation_z_);
  auto safe_div = [](float v, float s) { return std::abs(s) > 1e-8f ? v / s : 0.f; };
  return {safe_div(p.x, local_scale_.x), safe_div(p.y, local_scale_.y), safe_div(p.z, local_scale_.z)};
}

void Transform::note_moved() {
  // While this is set, mark_world_stale skips the report, so the world hears of the transform once
  // until record_previous_position clears it.
  moved_since_record_ = true;
  owner_.world_.transform_moved(*this);
}

void Transform::refresh_world() const {
  // The parent's cached rotation and scale are read below, so they must be fresh. It also keeps a
  // fresh child from sitting under a stale parent, where mark_world_stale would stop early and
  // miss the child.
  if (parent_ && parent_->world_stale_) parent_->refresh_world();
  world_position_ = parent_ ? parent_->transform_point(local_position_) : local_position_;
  world_rotation_z_ = parent_ ? parent_->world_rotation_z_ + local_rotation_z_ : local_rotation_z_;
  world_scale_ = parent_ ? scale(parent_->world_scale_, local_scale_) : local_scale_;
  world_stale_ = false;
}

void Transform::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  touch();
}

void Transform::set_rotation_z(float degrees) {
  local_rotation_z_ = parent_ ? degrees - parent_->rotation_z() : degrees;
  touch();
}

Vec3 Transform::right() const { return engine::rotate_z({1, 0, 0}, rotation_z()); }
Vec3 Transform::up() const { return engine::rotate_z({0, 1, 0}, rotation_z()); }

void Transform::set_as_last_sibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void Transform::set_parent(Transform* parent, bool keep_world_position) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Active state and world placement are read before parent_ changes; later reads would answer for
  // the new parent.
  bool was_active = owner_.active_in_hierarchy();
  Vec3 world_pos = position();
  float world_rot = rotation_z();
  Vec3 world_scale = lossy_scale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  touch();
  if (parent_) parent_->children_.push_back(this);
  owner_.refresh_active_in_hierarchy();
  if (keep_world_position) {
    set_position(world_pos);
    set_rotation_z(world_rot);
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
    // Unlike in inverse_transform_point, a near-zero divisor leaves the value as it is: world
    // scale 6 gives 3 under a parent scale of 2, and 6 under 0.
    auto safe_div = [](float v, float s) { return std::abs(s) > 1e-8f ? v / s : v; };
    local_scale_ = {safe_div(world_scale.x, ps.x), safe_div(world_scale.y, ps.y), safe_div(world_scale.z, ps.z)};
    touch();
  }
  owner_.propagate_active_change(was_active);
}

Transform* Transform::find_child(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_.name == name) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// --- Component -------------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored even when the object is inactive or not yet set; the world is told just
  // when the change takes effect now.
  if (!object_ || destroyed_ || !object_->active_in_hierarchy()) return;
  if (enabled)
    object_->world().component_became_active(*this);
  else
    object_->world().component_became_inactive(*this);
}

// --- Object ----------------------------------------------------------------------------------

Object::Object(World& world, ObjectId id, std::string name_)
    : name(std::move(name_)), world_(world), id_(id), transform_(*this) {}

Object::~Object() {
  if (transform_.parent_) {
    auto& siblings = transform_.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
  }
  // The children become roots with their local values unchanged, so their world placement can
  // shift, and they may turn active once an inactive parent is gone.
  for (Transform* child : transform_.children_) {
    child->parent_ = nullptr;
    child->touch();
    child->owner_.refresh_active_in_hierarchy();
  }
  release_object_id(id_);
}

void Object::refresh_active_in_hierarchy() {
  const Transform* parent = transform_.parent_;
  // Reads the parent's kept flag instead of walking up, so each object must store its own flag
  // before the recursion reaches its children.
  bool now = active_self_ && (!parent || parent->owner_.active_in_hierarchy_);
  if (now == active_in_hierarchy_) return;  // the subtree below agrees already
  active_in_hierarchy_ = now;
  world_.activity_changed(*this);
  for (Transform* child : transform_.children_) child->owner_.refresh_active_in_hierarchy();
}

bool Object::survives_scene_loads() const {
  const Transform* t = &transform_;
  while (t->parent_) t = t->parent_;
  return t->owner_.scene_ < 0;
}

bool Object::has_component_serial(uint32_t serial) const {
  for (auto& c : components_)
    if (c->serial_ == serial) return !c->destroyed_;
  return false;
}

void Object::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner, serial and list entry must be in place before component_added, since awake can run as
  // soon as a component is added.
  c->object_ = this;
  c->serial_ = world_.next_serial();
  components_.push_back(std::move(component));
  world_.component_added(*c);
}

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  bool was_active = active_in_hierarchy();
  active_self_ = active;
  refresh_active_in_hierarchy();
  propagate_active_change(was_active);
}

void Object::propagate_active_change(bool was_active) {
  bool now_active = active_in_hierarchy();
  // Switching an object on below an inactive parent ends here: it was inactive before and still
  // is.
  if (was_active == now_active || destroy_pending_) return;
  apply_active_change(*this, now_active);
}

// Recursive rather than with a work list, so switching a subtree on or off allocates nothing.
void Object::apply_active_change(Object& o, bool now_active) {
  // Below the changed object, an object switched off by itself keeps its state.
  if ((&o != this && !o.active_self_) || o.destroy_pending_) return;
  // Goes by index and rereads the size, because hooks may add components and move the vector's
  // storage; the component itself stays where it is on the heap.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (now_active) {
      world_.component_became_active(c);
    } else {
      world_.component_became_inactive(c);
      world_.routines().stop_all(&c);  // deactivating an object stops its routines
    }
  }
  // An object's own components come before its children's, both when switching on and when
  // switching off.
  for (size_t i = 0; i < o.transform_.children_.size(); ++i)
    apply_active_change(o.transform_.children_[i]->owner_, now_active);
}

}  // namespace engine
