#pragma once
// Objects, transforms and components: the scene model of the engine.
//
// An Object has a name, tag, layer, active flag, a Transform and components. Components receive
// hooks in a fixed order:
//   awake       when the component first exists on an active object (immediately on add)
//   on_enable   after awake, and whenever it becomes active and enabled again
//   start       once, before its first update (at the start of the next update phase)
//   update      every tick, while active and enabled
//   late_update every tick after routines, physics and triggers
//   on_disable  when it stops being active and enabled (and before on_destroy)
//   on_destroy  when its object (or the component) is destroyed, at the end of the tick
// plus trigger enter/stay/exit (after the tick's movement) and application pause/focus/quit.
// Objects live in the World, which owns them; destroy() takes effect at the end of the tick.
// Long-lived references are Ref<T> / ObjectRef handles with a generation, so code that holds an
// object across a routine wait can tell that it died.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Object;
class Component;
class Collider;
class World;

// Slot index plus generation; a destroyed object's id never becomes valid again.
struct ObjectId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) { touch(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return owner_; }

  // Local placement relative to the parent (or the world when there is none).
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
  }
  float local_rotation_z() const { return local_rotation_z_; }  // degrees, counter-clockwise
  void set_local_rotation_z(float degrees) {
    local_rotation_z_ = degrees;
    touch();
  }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch();
  }

  // World placement, kept from the last read until this transform or an ancestor changes.
  Vec3 position() const {
    if (world_stale_) refresh_world();
    return world_position_;
  }
  void set_position(Vec3 p);
  float rotation_z() const {
    if (world_stale_) refresh_world();
    return world_rotation_z_;
  }
  void set_rotation_z(float degrees);
  void rotate_z(float degrees) {
    local_rotation_z_ += degrees;
    touch();
  }
  Vec3 lossy_scale() const {
    if (world_stale_) refresh_world();
    return world_scale_;
  }
  // The object's own axes in the world.
  Vec3 right() const;
  Vec3 up() const;

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  Transform* parent() const { return parent_; }
  // Re-parents; with keep_world_position the object stays where it is in the world.
  void set_parent(Transform* parent, bool keep_world_position = true);
  const std::vector<Transform*>& children() const { return children_; }
  // Moves this transform after all its siblings: drawn over them, and last in their order.
  void set_as_last_sibling();
  size_t child_count() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* find_child(std::string_view name) const;  // direct children only
  Transform* root();

  // Where the object was drawn at the end of the previous tick (for interpolated drawing). The
  // world records it at the start of each tick for the transforms that moved since it last did.
  Vec3 previous_position() const { return previous_position_; }
  void record_previous_position() {
    previous_position_ = position();
    moved_since_record_ = false;
  }
  // Teleports skip interpolation for one frame.
  void snap_interpolation() { previous_position_ = position(); }
  // Where to draw it `alpha` of the way from the previous tick to this one; from 1 on exactly where
  // it is, which is all a run that keeps no previous positions draws.
  Vec3 drawn_position(float alpha) const {
    return alpha >= 1 ? position() : lerp(previous_position_, position(), alpha);
  }

  // A number that grows whenever the world placement may have changed: this transform's own
  // placement or parent, or any ancestor's. Readers that mirror the placement (colliders) compare
  // it with the value they last copied and skip the copy when nothing moved.
  uint64_t pose_stamp() const {
    uint64_t newest = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) newest = std::max(newest, p->stamp_);
    return newest;
  }

 private:
  friend class Object;
  friend class World;
  // Every change of placement or parent comes through here.
  void touch() {
    stamp_ = ++stamp_counter_;
    mark_world_stale();
  }
  // A stale transform's descendants are all stale too, so marking stops at one already marked.
  void mark_world_stale() {
    if (world_stale_) return;
    world_stale_ = true;
    if (!moved_since_record_) note_moved();
    for (Transform* child : children_) child->mark_world_stale();
  }
  void note_moved();
  // The same arithmetic as walking the parent chain on every read, so cached values are bit for
  // bit what an uncached read would give.
  void refresh_world() const;
  static inline uint64_t stamp_counter_ = 0;
  Object& owner_;
  uint64_t stamp_ = 0;
  Vec3 local_position_{};
  float local_rotation_z_ = 0;
  Vec3 local_scale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 previous_position_{};
  mutable Vec3 world_position_{};
  mutable float world_rotation_z_ = 0;
  mutable Vec3 world_scale_{1, 1, 1};
  mutable bool world_stale_ = true;
  bool moved_since_record_ = true;  // listed in the world's moved transforms (a new one is)
};

// Component kinds: each component type added to an object gets a small number once, and each type
// looked up keeps, per kind, whether that kind is one; a lookup then reads a table instead of
// running dynamic_cast on every component it passes.
namespace component_kind {
inline constexpr uint32_t kMax = 1024;  // later kinds fall back to dynamic_cast
uint32_t allocate();
template <class T>
uint32_t of() {
  static const uint32_t kind = allocate();
  return kind;
}
template <class T>
struct Answers {
  enum : uint8_t { kUnknown, kYes, kNo };
  static inline std::array<uint8_t, kMax> by_kind{};
};
}  // namespace component_kind

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Transform& transform() const;
  uint32_t serial() const { return serial_; }
  // The component's own type as a number (component_kind); kMax before it is added to an object.
  uint32_t kind_index() const { return kind_index_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool is_active_and_enabled() const;
  bool is_destroyed() const { return destroyed_; }

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_focus(bool /*focused*/) {}
  virtual void on_application_quit() {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  uint32_t serial_ = 0;
  uint32_t kind_index_ = component_kind::kMax;
  // Whether the type has its own update and late_update; the tick calls only those.
  bool has_update_ = true;
  bool has_late_update_ = true;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_state_ = false;  // whether on_enable was called and on_disable not yet
  bool destroyed_ = false;
};

namespace component_kind {
// Whether T (or a class between it and Component) writes its own hook: if not, &T::hook still
// names Component's. A hook that cannot be named from here counts as written.
template <class T>
constexpr bool writes_update() {
  if constexpr (requires { &T::update; })
    return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool writes_late_update() {
  if constexpr (requires { &T::late_update; })
    return !std::is_same_v<decltype(&T::late_update), void (Component::*)()>;
  else
    return true;
}
}  // namespace component_kind

// The component as a T, or null: dynamic_cast's answer, asked once per kind.
template <class T>
T* component_cast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    uint32_t kind = c->kind_index();
    if (kind >= component_kind::kMax) return dynamic_cast<T*>(c);
    using Answers = component_kind::Answers<std::remove_cv_t<T>>;
    uint8_t& answer = Answers::by_kind[kind];
    if (answer == Answers::kUnknown) answer = dynamic_cast<T*>(c) ? Answers::kYes : Answers::kNo;
    if (answer == Answers::kNo) return nullptr;
    // A T that is not a plain subclass (an interface beside Component) still needs the cross-cast.
    if constexpr (requires { static_cast<T*>(c); })
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
}

class Object {
 public:
  Object(World& world, ObjectId id, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);
  bool is_destroyed() const { return destroy_pending_; }
  // Survives scene loads (only meaningful for root objects; children follow their root).
  bool survives_scene_loads() const;
  int scene() const { return scene_; }

  template <class T, class... Args>
  T* add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Component* base = raw;
    base->kind_index_ = component_kind::of<T>();
    base->has_update_ = component_kind::writes_update<T>();
    base->has_late_update_ = component_kind::writes_late_update<T>();
    attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (T* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  // Searches this object and then its descendants, depth first (inactive ones too).
  template <class T>
  T* get_component_in_children() const {
    if (T* t = get_component<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->object().get_component_in_children<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
      if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool has_component_serial(uint32_t serial) const;
  // The same, looking first at place `hint` on the object, where a weak handle saw it last.
  bool has_component_serial(uint32_t serial, size_t hint) const {
    if (hint < components_.size() && components_[hint]->serial_ == serial) return !components_[hint]->destroyed_;
    return has_component_serial(serial);
  }
  // Where the component with this serial is among the object's components (size() if not there).
  size_t component_place(uint32_t serial) const {
    size_t i = 0;
    while (i < components_.size() && components_[i]->serial_ != serial) ++i;
    return i;
  }
  // Grows with every object the world creates: the order the tick visits objects in.
  uint64_t creation_order() const { return order_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  void propagate_active_change(bool was_active);
  // Brings the kept active_in_hierarchy of this object and its subtree up to date, before any
  // hook can ask.
  void refresh_active_in_hierarchy();
  void apply_active_change(Object& o, bool now_active);

  World& world_;
  ObjectId id_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;  // active_self_ here and on every ancestor
  uint64_t order_ = 0;               // creation order in the world
  bool listed_ = false;              // in the world's active objects and its tick lists
  bool destroy_pending_ = false;
  bool destroy_hooks_ran_ = false;
  int scene_ = 0;  // build index of the owning scene, -1 for survivors
};

inline bool Component::is_active_and_enabled() const {
  return enabled_ && !destroyed_ && object_ && object_->active_in_hierarchy();
}

// A weak handle to an object: null once it has been destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* object);  // NOLINT(google-explicit-constructor): handles convert freely
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  ObjectId id_{};
};

bool is_alive(ObjectId id);
Object* resolve(ObjectId id);

// A weak handle to a component: null once it or its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component) {  // NOLINT(google-explicit-constructor)
    if (component) {
      ptr_ = component;
      id_ = component->object().id();
      serial_ = component->serial();
      place_ = static_cast<uint32_t>(component->object().component_place(serial_));
    }
  }
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  T* get() const {
    if (!ptr_) return nullptr;
    Object* o = resolve(id_);
    if (!o || o->is_destroyed() || !o->has_component_serial(serial_, place_)) return nullptr;
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && serial_ == o.serial_; }
  void reset() { ptr_ = nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
  uint32_t serial_ = 0;
  uint32_t place_ = 0;  // where on its object the component was when the handle was made
};

}  // namespace engine
