#pragma once
// The 2D physics of a room: static and moved colliders (boxes, balls, upright capsules), layer
// rules, queries, capsule character controllers and trigger events. Nothing here knows about
// objects or components; the component wrappers keep a ColliderId and put their own id in
// `user_data`.
//
// Invariants: ids are checked on every call (stale ids read as defaults and change nothing); query
// results come in ascending slot order; queries, controller moves and trigger steps allocate
// nothing once the world's buffers have grown to the room's size.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rounded_box.hpp"
#include "engine/physics/solid_columns.hpp"
#include "engine/physics/tag_table.hpp"
#include "engine/physics/trigger_pairs.hpp"

namespace engine {

class PhysicsWorld {
 public:
  // Slots made room for up front: more than a busy room's colliders.
  static constexpr size_t kSlotsReserved = 2048;

  PhysicsWorld();

  // --- Colliders ----------------------------------------------------------------------------
  ColliderId create(const ColliderDesc& desc, Vec2 position = {}, Vec2 scale = {1, 1});
  // Drops the collider and every ignore_collision entry naming it. Its trigger pairs end with an
  // Exit event at the next step_triggers.
  void remove(ColliderId id);
  bool is_valid(ColliderId id) const;
  size_t live_count() const { return live_count_; }
  // Removes everything (a room unloading); no events are produced.
  void clear();

  // World placement: centre = position + center * scale, sizes follow |scale|. Non-finite
  // values are logged and ignored.
  void set_pose(ColliderId id, Vec2 position, Vec2 scale);
  void set_position(ColliderId id, Vec2 position);
  Vec2 position(ColliderId id) const;
  Vec2 scale(ColliderId id) const;
  // World bounds (zero rect for a stale id).
  Rect bounds(ColliderId id) const;
  // Point of the collider nearest to p (p itself when inside; p for a stale id).
  Vec2 closest_point(ColliderId id, Vec2 p) const;

  void set_enabled(ColliderId id, bool enabled);
  bool enabled(ColliderId id) const;
  void set_trigger(ColliderId id, bool is_trigger);
  bool is_trigger(ColliderId id) const;
  void set_layer(ColliderId id, int layer);
  int layer(ColliderId id) const;
  void set_shape(ColliderId id, const ColliderShape& shape);
  ColliderShape shape(ColliderId id) const;
  void set_center(ColliderId id, Vec2 center);
  Vec2 center(ColliderId id) const;
  void set_user_data(ColliderId id, uint64_t user_data);
  uint64_t user_data(ColliderId id) const;

  // --- Tags ---------------------------------------------------------------------------------
  TagId intern_tag(std::string_view name) { return tags_.intern(name); }
  std::optional<TagId> find_tag(std::string_view name) const { return tags_.find(name); }
  std::string_view tag_name(TagId tag) const { return tags_.name(tag); }
  void set_tag(ColliderId id, TagId tag);
  TagId tag(ColliderId id) const;
  // Allocation-free name test ("IceGround"); false for stale ids and unknown names.
  bool has_tag(ColliderId id, std::string_view name) const;

  // --- Collision rules ------------------------------------------------------------------------
  // Layer matrix, symmetric, all pairs collide by default. Governs controller contacts and
  // trigger events; queries filter by their own mask instead.
  void set_layer_collision(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;
  // Per-pair switch between two colliders (one-way platforms, contact-hit grace). Like the layer
  // matrix it affects controllers and triggers, not queries.
  void ignore_collision(ColliderId a, ColliderId b, bool ignore = true);
  bool is_collision_ignored(ColliderId a, ColliderId b) const;

  // --- Queries ------------------------------------------------------------------------------
  // First collider hit by the ray within max_distance, on a layer of layer_mask. `dir` need not be
  // unit length (a zero or non-finite ray hits nothing). A collider that contains the origin is
  // not hit. Equal distances go to the lower slot.
  std::optional<RayHit> raycast(Vec2 origin, Vec2 dir, float max_distance, uint32_t layer_mask = kAllLayers,
                                bool hit_triggers = false) const;
  // Writes the colliders overlapping the ball into `out` in ascending slot order and returns how
  // many it wrote: never more than out.size(), so callers may walk `out` up to the result.
  size_t overlap_sphere(Vec2 center, float radius, uint32_t layer_mask, std::span<ColliderId> out,
                        bool hit_triggers = false) const;

  // --- Character controllers --------------------------------------------------------------------
  // Moves a capsule (or ball) collider by `displacement`, sliding along the solid colliders it may
  // collide with. Long moves are cut into steps of a quarter radius so nothing thinner is tunnelled.
  // Disabled or trigger controllers and non-round shapes do not move.
  MoveResult move_controller(ColliderId id, Vec2 displacement);
  // Whether the last move touched ground (kept until the next move).
  bool is_grounded(ColliderId id) const;
  MoveResult last_move(ColliderId id) const;

  // --- Triggers -----------------------------------------------------------------------------
  // Compares the overlaps of every trigger with every other enabled collider (layers allowed, pair
  // not ignored) with the previous call. Two triggers form one pair, the lower slot being the
  // `trigger`. Removed and disabled colliders end their pairs with Exit. The span lives until the
  // next call or clear().
  std::span<const TriggerEvent> step_triggers();

 private:
  enum ProxyFlags : uint8_t { kActive = 1, kTrigger = 2 };
  // What queries read, packed per slot.
  struct Proxy {
    Rect bounds;
    RoundedBox shape;
    uint32_t layer_bit = 0;
    uint32_t listed_trigger_bit = 0;  // the layer whose trigger list holds this slot, 0 none
    uint8_t flags = 0;
  };
  // Bookkeeping per slot.
  struct Body {
    ColliderDesc desc;
    Vec2 position;
    Vec2 scale{1, 1};
    MoveResult last_move;
    uint32_t generation = 1;
    bool alive = false;
  };

  const Body* body(ColliderId id) const;
  Body* body(ColliderId id);
  ColliderId id_of(uint32_t slot) const { return {slot, bodies_[slot].generation}; }
  void refresh_proxy(uint32_t slot);
  void grow_slot_lists();
  void set_flags(uint32_t slot, uint8_t flags);
  // The solids, with their bounds, that a query reaching `half_width` to either side of x must
  // look at, with the triggers it sees; null when it must walk every solid (a wide query).
  const std::vector<SolidColumns::Item>* solids_near(float x, float half_width) const;
  template <class Solid, class Visit>
  void for_each_candidate(std::span<const Solid> solids, bool with_triggers, uint32_t layer_mask, Visit&& visit) const;
  template <class Consider>
  bool along_columns(Vec2 origin, Vec2 unit, const Rect& ray_box, const float& best_t, Consider&& consider) const;
  bool pair_ignored(uint32_t a, uint32_t b) const;
  bool solid_for(uint32_t mover, uint32_t other) const;
  bool triggers_with(uint32_t a, uint32_t b) const;
  void gather_solids(uint32_t mover, const Rect& area);
  bool resolve_contacts(RoundedBox& shape, MoveResult& result) const;

  std::vector<Body> bodies_;
  std::vector<Proxy> proxies_;
  std::vector<uint32_t> free_slots_;
  std::vector<uint32_t> solid_slots_;  // active non-trigger slots, ascending: what wide queries walk
  SolidColumns solid_columns_;         // the same by place along x: what narrow queries read
  // Active trigger slots per layer, ascending: a query that sees triggers walks only those of the
  // layers it asks for (shots seldom ask for shots).
  std::vector<uint32_t> trigger_slots_[kLayerCount];
  uint32_t trigger_layers_ = 0;  // bit per layer whose trigger list is not empty
  size_t live_count_ = 0;
  uint32_t layer_rows_[kLayerCount];
  std::vector<uint64_t> ignored_pairs_;  // sorted (low slot << 32 | high slot)
  TagTable tags_;
  TriggerPairs trigger_pairs_;
  std::vector<uint32_t> sweep_;       // active slots sorted along x for the trigger step, kept between steps
  std::vector<uint8_t> in_sweep_;     // per slot: listed in sweep_
  std::vector<uint32_t> candidates_;  // solids near the current controller move
};

}  // namespace engine
