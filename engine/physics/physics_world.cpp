#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <type_traits>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

uint64_t pair_key(uint32_t a, uint32_t b) {
  // Puts the smaller slot in the high half, so both orders give one key: (7, 3) and (3, 7) both
  // become 3 << 32 | 7.
  if (a > b) std::swap(a, b);
  return (uint64_t{a} << 32) | b;
}

int checked_layer(int layer) {
  if (layer >= 0 && layer < kLayerCount) return layer;
  Log::warningf("Physics: layer {} out of range, using 0", layer);
  return 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  // Every layer starts out colliding with all layers, itself included.
  std::fill(std::begin(layer_rows_), std::end(layer_rows_), kAllLayers);
  // Pair switches come and go during a fight (platform drops, contact grace): room for them up
  // front keeps switching them from allocating.
  ignored_pairs_.reserve(256);
  // A busy room's colliders, so that the slot arrays reach their size once instead of doubling
  // whenever a room holds more than any before it.
  bodies_.reserve(kSlotsReserved);
  proxies_.reserve(kSlotsReserved);
  grow_slot_lists();
  trigger_pairs_.reserve(kSlotsReserved / 2);
}

// Lists that hold a slot at most once grow with the slot arrays and never on their own, so that in
// a room whose colliders are all made nothing allocates, however many of them switch on at once.
void PhysicsWorld::grow_slot_lists() {
  const size_t slots = proxies_.capacity();
  for (std::vector<uint32_t>* list : {&free_slots_, &solid_slots_, &sweep_, &candidates_}) list->reserve(slots);
  for (std::vector<uint32_t>& list : trigger_slots_) list.reserve(slots);
  solid_columns_.reserve(slots);
  in_sweep_.reserve(slots);
}

// --- Colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::create(const ColliderDesc& desc, Vec2 position, Vec2 scale) {
  uint32_t slot;
  if (!free_slots_.empty()) {
    // The slot freed last is reused first. Its generation was raised on removal, so ids from its
    // former use stay stale.
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
    proxies_.emplace_back();
    // Compares capacities because emplace_back may just have enlarged the proxy array; the other
    // lists then follow at once.
    if (sweep_.capacity() < proxies_.capacity()) grow_slot_lists();
  }
  Body& b = bodies_[slot];
  b.desc = desc;
  b.desc.layer = checked_layer(desc.layer);
  if (!finite(desc.center)) {
    Log::warning("Physics: non-finite collider center, using 0");
    b.desc.center = {};
  }
  b.position = finite(position) ? position : Vec2{};
  b.scale = finite(scale) ? scale : Vec2{1, 1};
  b.last_move = {};
  b.alive = true;
  ++live_count_;
  // Has to come after all body fields are set, `alive` included, since the proxy's shape and
  // active flag are computed from them.
  refresh_proxy(slot);
  return id_of(slot);
}

void PhysicsWorld::remove(ColliderId id) {
  Body* b = body(id);
  if (!b) return;
  uint32_t slot = id.index;
  // Ignored pairs are keyed by slot alone, so they must go now or the next collider in this slot
  // would inherit them. Erasing keeps the rest sorted for the binary searches.
  std::erase_if(ignored_pairs_, [slot](uint64_t k) { return uint32_t(k >> 32) == slot || uint32_t(k) == slot; });
  b->alive = false;
  // Generation 0 marks null ids, so skip it when wrapping around.
  if (++b->generation == 0) b->generation = 1;
  // Clearing the flags takes the slot out of the solid or trigger list, so queries stop seeing it
  // before it is handed out again.
  set_flags(slot, 0);
  free_slots_.push_back(slot);
  --live_count_;
}

void PhysicsWorld::clear() {
  for (uint32_t slot = 0; slot < bodies_.size(); ++slot) {
    if (bodies_[slot].alive) remove(id_of(slot));
  }
  ignored_pairs_.clear();
  trigger_pairs_.clear();
  solid_columns_.clear();
  sweep_.clear();
  std::fill(in_sweep_.begin(), in_sweep_.end(), 0);
}

bool PhysicsWorld::is_valid(ColliderId id) const { return body(id) != nullptr; }

const PhysicsWorld::Body* PhysicsWorld::body(ColliderId id) const {
  if (id.index >= bodies_.size()) return nullptr;
  const Body& b = bodies_[id.index];
  // Both tests matter: a freed slot fails `alive`, a reused one fails the generation. The pointer
  // refers into bodies_, so a create that enlarges the array invalidates it.
  return b.alive && b.generation == id.generation ? &b : nullptr;
}

PhysicsWorld::Body* PhysicsWorld::body(ColliderId id) {
  return const_cast<Body*>(static_cast<const PhysicsWorld*>(this)->body(id));
}

void PhysicsWorld::refresh_proxy(uint32_t slot) {
  const Body& b = bodies_[slot];
  Proxy& p = proxies_[slot];
  // The local centre is scaled but the position is not: position (10, 2), centre (0, 0.5) and
  // scale (2, 2) give (10, 3).
  Vec2 center{b.position.x + b.desc.center.x * b.scale.x, b.position.y + b.desc.center.y * b.scale.y};
  p.shape = make_rounded_box(b.desc.shape, center, b.scale);
  p.bounds = p.shape.bounds();
  // Set before set_flags, which reads it to choose the trigger list.
  p.layer_bit = layer_bit(b.desc.layer);
  set_flags(slot, uint8_t((b.alive && b.desc.enabled ? kActive : 0) | (b.desc.is_trigger ? kTrigger : 0)));
}

namespace {
// Keeps the list sorted by slot. The slot must be absent when adding and present when removing, as
// neither is checked here; set_flags ensures this by calling only on a change.
void list_slot(std::vector<uint32_t>& list, uint32_t slot, bool listed) {
  auto it = std::lower_bound(list.begin(), list.end(), slot);
  if (listed)
    list.insert(it, slot);
  else
    list.erase(it);
}
}  // namespace

void PhysicsWorld::set_flags(uint32_t slot, uint8_t flags) {
  Proxy& p = proxies_[slot];
  auto solid = [](uint8_t f) { return (f & kActive) && !(f & kTrigger); };
  bool was = solid(p.flags), is = solid(flags);
  p.flags = flags;
  if (was != is) list_slot(solid_slots_, slot, is);
  if (is)
    solid_columns_.place(slot, p.bounds, p.layer_bit);
  else if (was)
    solid_columns_.remove(slot);
  uint32_t trigger_bit = (flags & kActive) && (flags & kTrigger) ? p.layer_bit : 0;
  if (trigger_bit == p.listed_trigger_bit) return;
  if (uint32_t old_bit = p.listed_trigger_bit) {
    auto& list = trigger_slots_[std::countr_zero(old_bit)];
    list_slot(list, slot, false);
    if (list.empty()) trigger_layers_ &= ~old_bit;
  }
  if (trigger_bit) {
    list_slot(trigger_slots_[std::countr_zero(trigger_bit)], slot, true);
    trigger_layers_ |= trigger_bit;
  }
  p.listed_trigger_bit = trigger_bit;
}

const std::vector<SolidColumns::Item>* PhysicsWorld::solids_near(float x, float half_width) const {
  return solid_columns_.near(x, half_width);
}

namespace {

uint32_t slot_of(uint32_t slot) { return slot; }
uint32_t slot_of(const SolidColumns::Item& item) { return item.slot; }

}  // namespace

// Visits the slots a query may hit in ascending order, as visit(slot, layer bit, bounds): the
// active solids in `solids` (all, or those near the query; the visit checks the layer) and, when
// it sees triggers, the active triggers of the layers in `layer_mask`. Rooms hold far more bullets
// (triggers) than solids, so walking the lists beats walking every slot.
template <class Solid, class Visit>
void PhysicsWorld::for_each_candidate(std::span<const Solid> solids, bool with_triggers, uint32_t layer_mask,
                                      Visit&& visit) const {
  auto visit_solid = [&](const Solid& s) {
    if constexpr (std::is_same_v<Solid, SolidColumns::Item>) {
      return visit(s.slot, s.layer_bit, s.bounds);
    } else {
      const Proxy& p = proxies_[s];
      return visit(s, p.layer_bit, p.bounds);
    }
  };
  if (!with_triggers || !(layer_mask & trigger_layers_)) {
    for (const Solid& s : solids)
      if (!visit_solid(s)) return;
    return;
  }
  // Left uninitialised on purpose: clearing room for every layer cost more than most queries.
  struct Cursor {
    const uint32_t* at;
    const uint32_t* end;
  };
  Cursor lists[kLayerCount];
  size_t count = 0;
  for (uint32_t bits = layer_mask & trigger_layers_; bits; bits &= bits - 1) {
    const auto& triggers = trigger_slots_[std::countr_zero(bits)];
    lists[count++] = {triggers.data(), triggers.data() + triggers.size()};
  }
  // Merged by slot; each slot is in one list at most.
  const Solid* solid = solids.data();
  const Solid* const solids_end = solid + solids.size();
  for (;;) {
    size_t pick = count;
    for (size_t i = 0; i < count; ++i)
      if (lists[i].at != lists[i].end && (pick == count || *lists[i].at < *lists[pick].at)) pick = i;
    if (solid != solids_end && (pick == count || slot_of(*solid) < *lists[pick].at)) {
      if (!visit_solid(*solid++)) return;
      continue;
    }
    if (pick == count) return;
    const uint32_t slot = *lists[pick].at++;
    const Proxy& p = proxies_[slot];
    if (!visit(slot, p.layer_bit, p.bounds)) return;
  }
}

void PhysicsWorld::set_pose(ColliderId id, Vec2 position, Vec2 scale) {
  Body* b = body(id);
  if (!b) return;
  // A bad pose is refused as a whole and the old one stays, whereas create substitutes defaults
  // because it has no earlier pose to keep.
  if (!finite(position) || !finite(scale)) {
    Log::warning("Physics: non-finite pose ignored");
    return;
  }
  b->position = position;
  b->scale = scale;
  refresh_proxy(id.index);
}

void PhysicsWorld::set_position(ColliderId id, Vec2 position) {
  if (const Body* b = body(id)) set_pose(id, position, b->scale);
}

Vec2 PhysicsWorld::position(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->position : Vec2{};
}

Vec2 PhysicsWorld::scale(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->scale : Vec2{1, 1};
}

Rect PhysicsWorld::bounds(ColliderId id) const { return body(id) ? proxies_[id.index].bounds : Rect{}; }

Vec2 PhysicsWorld::closest_point(ColliderId id, Vec2 p) const {
  // A stale id gives the point back unchanged, which a caller sees as distance zero.
  return body(id) ? engine::closest_point(proxies_[id.index].shape, p) : p;
}

void PhysicsWorld::set_enabled(ColliderId id, bool enabled) {
  if (Body* b = body(id)) {
    b->desc.enabled = enabled;
    refresh_proxy(id.index);
  }
}

bool PhysicsWorld::enabled(ColliderId id) const {
  const Body* b = body(id);
  return b && b->desc.enabled;
}

void PhysicsWorld::set_trigger(ColliderId id, bool is_trigger) {
  if (Body* b = body(id)) {
    b->desc.is_trigger = is_trigger;
    refresh_proxy(id.index);
  }
}

bool PhysicsWorld::is_trigger(ColliderId id) const {
  const Body* b = body(id);
  return b && b->desc.is_trigger;
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
  if (Body* b = body(id)) {
    b->desc.layer = checked_layer(layer);
    refresh_proxy(id.index);
  }
}

int PhysicsWorld::layer(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->desc.layer : 0;
}

void PhysicsWorld::set_shape(ColliderId id, const ColliderShape& shape) {
  if (Body* b = body(id)) {
    b->desc.shape = shape;
    refresh_proxy(id.index);
  }
}

ColliderShape PhysicsWorld::shape(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->desc.shape : ColliderShape{};
}

void PhysicsWorld::set_center(ColliderId id, Vec2 center) {
  Body* b = body(id);
  if (!b || !finite(center)) return;
  b->desc.center = center;
  refresh_proxy(id.index);
}

Vec2 PhysicsWorld::center(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->desc.center : Vec2{};
}

void PhysicsWorld::set_user_data(ColliderId id, uint64_t user_data) {
  if (Body* b = body(id)) b->desc.user_data = user_data;
}

uint64_t PhysicsWorld::user_data(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->desc.user_data : 0;
}

// --- Tags -----------------------------------------------------------------------------------

void PhysicsWorld::set_tag(ColliderId id, TagId tag) {
  if (Body* b = body(id)) b->desc.tag = tag;
}

TagId PhysicsWorld::tag(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->desc.tag : kUntagged;
}

bool PhysicsWorld::has_tag(ColliderId id, std::string_view name) const {
  const Body* b = body(id);
  return b && b->desc.tag != kUntagged && tags_.name(b->desc.tag) == name;
}

// --- Collision rules ------------------------------------------------------------------------

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::warningf("Physics: layer pair {} {} out of range", a, b);
    return;
  }
  if (collide) {
    // Both rows are written so that layers_collide gives the same answer in either order.
    layer_rows_[a] |= layer_bit(b);
    layer_rows_[b] |= layer_bit(a);
  } else {
    layer_rows_[a] &= ~layer_bit(b);
    layer_rows_[b] &= ~layer_bit(a);
  }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layer_rows_[a] & layer_bit(b)) != 0;
}

void PhysicsWorld::ignore_collision(ColliderId a, ColliderId b, bool ignore) {
  if (!body(a) || !body(b) || a == b) return;
  uint64_t key = pair_key(a.index, b.index);
  // The sorted position serves both for the presence test and as the insertion point, so the list
  // stays ordered and free of duplicates.
  auto it = std::lower_bound(ignored_pairs_.begin(), ignored_pairs_.end(), key);
  bool present = it != ignored_pairs_.end() && *it == key;
  if (ignore && !present) ignored_pairs_.insert(it, key);
  if (!ignore && present) ignored_pairs_.erase(it);
}

bool PhysicsWorld::is_collision_ignored(ColliderId a, ColliderId b) const {
  return body(a) && body(b) && pair_ignored(a.index, b.index);
}

bool PhysicsWorld::pair_ignored(uint32_t a, uint32_t b) const {
  if (ignored_pairs_.empty()) return false;
  return std::binary_search(ignored_pairs_.begin(), ignored_pairs_.end(), pair_key(a, b));
}

// Trigger pairs obey the same layer table and ignored pairs that block or free a controller's
// move.
bool PhysicsWorld::triggers_with(uint32_t a, uint32_t b) const {
  return layers_collide(bodies_[a].desc.layer, bodies_[b].desc.layer) && !pair_ignored(a, b);
}

// --- Queries --------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float max_distance, uint32_t layer_mask,
                                            bool hit_triggers) const {
  Vec2 unit = dir.normalized();
  if (!finite(origin) || !finite(unit) || unit.sqr_length() == 0 || std::isnan(max_distance) || max_distance < 0) {
    return std::nullopt;
  }
  Vec2 far = origin + unit * std::min(max_distance, 1e6f);
  Rect ray_box{{std::min(origin.x, far.x), std::min(origin.y, far.y)},
               {std::max(origin.x, far.x), std::max(origin.y, far.y)}};
  std::optional<RayHit> best;
  float best_t = max_distance;
  uint32_t best_slot = 0;
  // Equal distances go to the lower slot whatever order the slots are asked in.
  auto consider = [&](uint32_t slot, uint32_t layer_bit, const Rect& bounds) {
    if (!(((layer_bit & layer_mask) != 0) & bounds.overlaps(ray_box))) return true;
    const RoundedBox& shape = proxies_[slot].shape;
    // Most boxes a long diagonal's bounds overlap lie well off the line itself.
    if (line_clear_of(shape, origin, unit, max_distance)) return true;
    auto hit = engine::raycast(shape, origin, unit, best_t);
    if (!hit || (best && (hit->t > best_t || (hit->t == best_t && slot > best_slot)))) return true;
    best_t = hit->t;
    best_slot = slot;
    best = RayHit{id_of(slot), origin + unit * hit->t, hit->normal, hit->t};
    return true;
  };
  const bool sees_triggers = hit_triggers && (layer_mask & trigger_layers_);
  const float mid = 0.5f * (ray_box.min.x + ray_box.max.x), half = 0.5f * (ray_box.max.x - ray_box.min.x);
  if (const auto* near = solids_near(mid, half)) {
    for_each_candidate(std::span(*near), hit_triggers, layer_mask, consider);
    return best;
  }
  if (!sees_triggers && along_columns(origin, unit, ray_box, best_t, consider)) return best;
  for_each_candidate(std::span<const uint32_t>(solid_slots_), hit_triggers, layer_mask, consider);
  return best;
}

// A long ray reads the columns along its way, nearest first, and asks each solid in the first of
// them that its bounds reach into. A column that begins beyond the nearest hit so far (with room
// for the rounding of the hit's distance) holds nothing nearer, nor does any after it. False when
// the ray is too long for the columns: the caller walks every solid.
template <class Consider>
bool PhysicsWorld::along_columns(Vec2 origin, Vec2 unit, const Rect& ray_box, const float& best_t,
                                 Consider&& consider) const {
  const bool leftward = unit.x < 0;
  const float across = std::fabs(unit.x);
  const float best_at_start = best_t;
  return solid_columns_.for_each_column(
      ray_box.min.x, ray_box.max.x, leftward, [&](const std::vector<SolidColumns::Item>& bucket, int64_t column) {
        if (best_t < best_at_start) {
          const float ahead = leftward ? origin.x - SolidColumns::column_start(column + 1)
                                       : SolidColumns::column_start(column) - origin.x;
          const float margin = 0.01f + 1e-4f * (std::fabs(origin.x) + best_t);
          if (ahead > across * best_t + margin) return false;
        }
        for (const SolidColumns::Item& item : bucket) {
          if (!item.bounds.overlaps(ray_box)) continue;
          const float first =
              leftward ? std::min(item.bounds.max.x, ray_box.max.x) : std::max(item.bounds.min.x, ray_box.min.x);
          if (SolidColumns::column_of(first) == column) consider(item.slot, item.layer_bit, item.bounds);
        }
        return true;
      });
}

size_t PhysicsWorld::overlap_sphere(Vec2 center, float radius, uint32_t layer_mask, std::span<ColliderId> out,
                                    bool hit_triggers) const {
  if (out.empty() || !finite(center) || !std::isfinite(radius) || radius < 0) return 0;
  RoundedBox ball{center, {}, radius};
  Rect area = ball.bounds();
  size_t written = 0;
  auto consider = [&](uint32_t slot, uint32_t layer_bit, const Rect& bounds) {
    if (((layer_bit & layer_mask) != 0) & bounds.overlaps(area) && overlaps(ball, proxies_[slot].shape))
      out[written++] = id_of(slot);
    return written < out.size();
  };
  if (const auto* near = solids_near(center.x, radius))
    for_each_candidate(std::span(*near), hit_triggers, layer_mask, consider);
  else
    for_each_candidate(std::span<const uint32_t>(solid_slots_), hit_triggers, layer_mask, consider);
  return written;
}

// --- Triggers -------------------------------------------------------------------------------

std::span<const TriggerEvent> PhysicsWorld::step_triggers() {
  // The active triggers by their left edges. Last step's order is kept and brought up to date:
  // what left goes, what came is added at the end, and an insertion sort (fast on a list that is
  // already almost in order, as it is when things move a little each tick) puts it right. The slot
  // breaks ties so the pass is the same every run.
  in_sweep_.resize(proxies_.size(), 0);
  auto swept = [this](uint32_t slot) { return (proxies_[slot].flags & (kActive | kTrigger)) == (kActive | kTrigger); };
  size_t kept = 0;
  for (uint32_t slot : sweep_) {
    if (swept(slot))
      sweep_[kept++] = slot;
    else
      in_sweep_[slot] = 0;
  }
  sweep_.resize(kept);
  for (uint32_t bits = trigger_layers_; bits; bits &= bits - 1)
    for (uint32_t slot : trigger_slots_[std::countr_zero(bits)])
      if (!in_sweep_[slot]) {
        in_sweep_[slot] = 1;
        sweep_.push_back(slot);
      }
  auto before = [this](uint32_t a, uint32_t b) {
    float ax = proxies_[a].bounds.min.x, bx = proxies_[b].bounds.min.x;
    return ax < bx || (ax == bx && a < b);
  };
  if (sweep_.size() - kept > 64) {
    std::sort(sweep_.begin(), sweep_.end(), before);  // a room just built: nothing to keep
  } else {
    for (size_t i = 1; i < sweep_.size(); ++i) {
      uint32_t slot = sweep_[i];
      size_t j = i;
      for (; j > 0 && before(slot, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = slot;
    }
  }
  trigger_pairs_.begin_step();
  auto pair = [this](uint32_t trigger, uint32_t other) {
    trigger_pairs_.add(id_of(trigger), bodies_[trigger].desc.user_data, id_of(other), bodies_[other].desc.user_data);
  };
  for (size_t i = 0; i < sweep_.size(); ++i) {
    const uint32_t a = sweep_[i];
    const Proxy& pa = proxies_[a];
    // Triggers against triggers along the sweep; the lower slot is the pair's trigger.
    for (size_t j = i + 1; j < sweep_.size(); ++j) {
      const uint32_t b = sweep_[j];
      const Proxy& pb = proxies_[b];
      if (pb.bounds.min.x > pa.bounds.max.x) break;
      if (!pa.bounds.overlaps(pb.bounds) || !triggers_with(a, b) || !overlaps(pa.shape, pb.shape)) continue;
      a < b ? pair(a, b) : pair(b, a);
    }
    // Against the solids near it: a small trigger reads one column, a wide one every solid.
    auto against = [&](uint32_t other, const Rect& bounds) {
      if (bounds.overlaps(pa.bounds) && triggers_with(a, other) && overlaps(pa.shape, proxies_[other].shape))
        pair(a, other);
    };
    const Vec2 mid = pa.bounds.center();
    if (const auto* near = solids_near(mid.x, 0.5f * (pa.bounds.max.x - pa.bounds.min.x))) {
      for (const SolidColumns::Item& item : *near) against(item.slot, item.bounds);
    } else {
      for (uint32_t other : solid_slots_) against(other, proxies_[other].bounds);
    }
  }
  return trigger_pairs_.finish_step();
}

}  // namespace engine
