#include "bot/nav_model.hpp"

#include "bot/step_memo.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/intervals.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"
#include "game/config/player_config.hpp"
#include "player/player.hpp"

namespace vorlash {
namespace {

using engine::Vec2;

// The ground probe reaches about this far past an edge: beyond it the capsule rests on the
// corner, and the bot does not count on that.
constexpr float kFootReach = 0.1f;
// Capsule overlaps closer than this skin are contacts, not hits (standing, sliding along walls).
constexpr float kSkin = 0.01f;

float capsule_box_distance(float x, float y, const HeroMotion& m, const NavBox& b) {
  float seg0 = y + m.radius, seg1 = y + m.height - m.radius;
  float dx = std::max({b.x0 - x, 0.f, x - b.x1});
  float dy = 0;
  if (seg1 < b.y0) dy = b.y0 - seg1;
  if (seg0 > b.y1) dy = seg0 - b.y1;
  return std::sqrt(dx * dx + dy * dy);
}

float edge_distance(float x, const NavBox& b) { return std::max({b.x0 - x, 0.f, x - b.x1}); }

}  // namespace

HeroMotion HeroMotion::of(const Player& hero, float dt) {
  HeroMotion m;
  static_cast<MotionRules&>(m) = hero.motion_rules(dt);
  return m;
}

NavRoom NavRoom::from_colliders(const HeroMotion& motion) {
  std::vector<NavBox> solids, platforms;
  engine::PhysicsWorld& world = engine::Physics::world();
  std::vector<engine::Collider*> colliders(engine::Collider::all().begin(), engine::Collider::all().end());
  std::sort(colliders.begin(), colliders.end(),
            [](const engine::Collider* a, const engine::Collider* b) { return a->registration() < b->registration(); });
  for (engine::Collider* c : colliders) {
    if (!c || c->is_trigger() || !world.enabled(c->id())) continue;
    int layer = world.layer(c->id());
    if (layer != engine::kLayerGround && layer != engine::kLayerPlatform) continue;
    engine::Rect r = c->bounds();
    NavBox box{r.min.x, r.min.y, r.max.x, r.max.y};
    box.ice = world.has_tag(c->id(), "IceGround") || world.has_tag(c->id(), "IcePlatform");
    (layer == engine::kLayerGround ? solids : platforms).push_back(box);
  }
  return from_boxes(std::move(solids), std::move(platforms), motion);
}

NavRoom NavRoom::from_boxes(std::vector<NavBox> solids, std::vector<NavBox> platforms, const HeroMotion& motion) {
  NavRoom room;
  room.solids = std::move(solids);
  room.platforms = std::move(platforms);
  room.lowest = 0;
  for (const NavBox& b : room.solids) room.lowest = std::min(room.lowest, b.y0);
  room.build_stands(motion);
  room.build_columns();
  room.memo_ = std::make_shared<StepMemo>();
  return room;
}

void NavRoom::build_columns() {
  auto spans = [](const std::vector<NavBox>& boxes) {
    std::vector<engine::ColumnIndex::Span> out;
    out.reserve(boxes.size());
    for (const NavBox& b : boxes) out.push_back({b.x0, b.x1});
    return out;
  };
  // The model's probes reach at most the capsule's radius to either side.
  constexpr engine::ColumnLayout kLayout{.width = 0.5f, .reach = 0.35f};
  solid_columns_ = engine::ColumnIndex(spans(solids), kLayout);
  platform_columns_ = engine::ColumnIndex(spans(platforms), kLayout);
}

void NavRoom::build_stands(const HeroMotion& m) {
  struct Top {
    float y, x0, x1;
    int platform;
    bool ice;
  };
  std::vector<Top> tops;
  for (const NavBox& b : solids) tops.push_back({b.y1, b.x0, b.x1, -1, b.ice});
  for (size_t i = 0; i < platforms.size(); ++i)
    tops.push_back({platforms[i].y1, platforms[i].x0, platforms[i].x1, static_cast<int>(i), platforms[i].ice});
  std::vector<NavStand> raw;
  for (const Top& top : tops) {
    engine::Intervals spans{{top.x0, top.x1}};
    auto cut = [&](engine::Intervals& from, const NavBox& b) {
      if (b.y1 > top.y + 0.01f && b.y0 < top.y + m.height)
        engine::subtract_interval(from, b.x0 - m.radius, b.x1 + m.radius);
    };
    for (const NavBox& b : solids) cut(spans, b);
    engine::Intervals open = spans;
    for (size_t i = 0; i < platforms.size(); ++i)
      if (static_cast<int>(i) != top.platform) cut(open, platforms[i]);
    for (auto [s0, s1] : open)
      if (s1 - s0 >= 0.05f) raw.push_back({top.y, s0, s1, top.platform, top.ice, false});
    // What the platforms took is cramped room.
    engine::Intervals cramped = spans;
    for (auto [s0, s1] : open) engine::subtract_interval(cramped, s0, s1);
    for (auto [s0, s1] : cramped)
      if (s1 - s0 >= 0.05f) raw.push_back({top.y, s0, s1, top.platform, top.ice, true});
  }
  // Stretches at one height that touch are one walk.
  std::sort(raw.begin(), raw.end(),
            [](const NavStand& a, const NavStand& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
  stands.clear();
  for (const NavStand& s : raw) {
    if (!stands.empty()) {
      NavStand& last = stands.back();
      if (std::fabs(last.y - s.y) < 0.02f && s.x0 <= last.x1 + 0.02f && last.cramped == s.cramped) {
        last.x1 = std::max(last.x1, s.x1);
        if (last.platform != s.platform) last.platform = last.platform >= 0 && s.platform >= 0 ? last.platform : -1;
        continue;
      }
    }
    stands.push_back(s);
  }
}

int NavRoom::stand_at(float x, float y, float below, float above, float slack) const {
  int best = -1;
  for (size_t i = 0; i < stands.size(); ++i) {
    const NavStand& s = stands[i];
    if (y - s.y > below || s.y - y > above || x < s.x0 - slack || x > s.x1 + slack) continue;
    if (best < 0 || s.y > stands[static_cast<size_t>(best)].y) best = static_cast<int>(i);
  }
  return best;
}

namespace {
// Whether the capsule comes nearer `b` than `reach`. A box a whole reach away along one axis is
// left before the square root: sqrt(dx * dx + dy * dy) is never below dx in floats either.
bool capsule_within(float x, float y, const HeroMotion& m, const NavBox& b, float reach) {
  if (b.x0 - x >= reach || x - b.x1 >= reach) return false;
  if (b.y0 - (y + m.height - m.radius) >= reach || (y + m.radius) - b.y1 >= reach) return false;
  return capsule_box_distance(x, y, m, b) < reach;
}
}  // namespace

bool NavRoom::capsule_hits(float x, float y, const HeroMotion& m, const OpenPlatforms* open) const {
  const float reach = m.radius - kSkin;
  bool hit = false;
  for_each_solid_near(x, reach, [&](uint32_t i) { return !(hit = capsule_within(x, y, m, solids[i], reach)); });
  if (hit || !open) return hit;
  for_each_platform_near(x, reach, [&](uint32_t i) {
    return !(hit = capsule_within(x, y, m, platforms[i], reach) && !open->is_open(platform_body(i)));
  });
  return hit;
}

int NavRoom::platform_of(BodyId body) const {
  if (body.generation != 2 || body.index >= platforms.size()) return -1;
  return static_cast<int>(body.index);
}

int NavRoom::ray_platform(float x, float y, bool up, float length) const {
  int best = -1;
  float best_d = length;
  for_each_platform_near(x, 0, [&](uint32_t i) {
    const NavBox& p = platforms[i];
    if (x < p.x0 || x > p.x1) return true;
    if (y > p.y0 && y < p.y1) return true;  // the ray starts inside it
    float d = up ? p.y0 - y : y - p.y1;
    if (d < 0 || d > best_d) return true;
    best_d = d;
    best = static_cast<int>(i);
    return true;
  });
  return best;
}

namespace {

// The room as the motion step asks it: the boxes for the physics world, the capsule for the
// controller. A move that comes down on a corner, where the capsule would slide off, is marked
// untrusted.
class NavWorld : public MotionWorld {
 public:
  NavWorld(const NavRoom& room, const HeroMotion& m, bool airborne) : room_(room), m_(m), airborne_(airborne) {}
  bool corner = false;

  size_t overlap(Vec2 center, float radius, std::span<Contact> out) const override {
    // The ground probe asks twice a tick, mostly from where the feet still are.
    if (last_.count <= last_.hits.size() && center.x == last_.center.x && center.y == last_.center.y &&
        radius == last_.radius && out.size() == last_.room) {
      std::copy_n(last_.hits.begin(), last_.count, out.begin());
      return last_.count;
    }
    const size_t n = overlap_fresh(center, radius, out);
    last_ = {center, radius, out.size(), n, {}};
    if (n <= last_.hits.size())
      std::copy_n(out.begin(), n, last_.hits.begin());
    else
      last_.count = SIZE_MAX;
    return n;
  }

  size_t overlap_fresh(Vec2 center, float radius, std::span<Contact> out) const {
    size_t n = 0;
    if (out.empty()) return 0;
    const float reach = std::fabs(radius);
    auto look = [&](const NavBox& b, BodyId body) {
      // A box a whole radius away along one axis is left before the squares, which it fails too.
      if (b.x0 - center.x >= reach || center.x - b.x1 >= reach || b.y0 - center.y >= reach || center.y - b.y1 >= reach)
        return true;
      float dx = std::max({b.x0 - center.x, 0.f, center.x - b.x1});
      float dy = std::max({b.y0 - center.y, 0.f, center.y - b.y1});
      if (dx * dx + dy * dy < radius * radius) out[n++] = {body, b.ice};
      return n < out.size();
    };
    room_.for_each_solid_near(center.x, reach,
                              [&](uint32_t i) { return look(room_.solids[i], NavRoom::solid_body(i)); });
    if (n < out.size())
      room_.for_each_platform_near(center.x, reach,
                                   [&](uint32_t i) { return look(room_.platforms[i], NavRoom::platform_body(i)); });
    return n;
  }

  BodyId platform_ray(Vec2 origin, bool up, float length) const override {
    int hit = room_.ray_platform(origin.x, origin.y, up, length);
    return hit >= 0 ? NavRoom::platform_body(static_cast<size_t>(hit)) : BodyId{};
  }

  bool solid_above(Vec2 origin, float length) const override {
    bool found = false;
    room_.for_each_solid_near(origin.x, 0, [&](uint32_t i) {
      const NavBox& b = room_.solids[i];
      found = origin.x >= b.x0 && origin.x <= b.x1 && b.y0 >= origin.y && b.y0 <= origin.y + length;
      return !found;
    });
    return found;
  }

  std::optional<PlatformSpan> platform(BodyId body) const override {
    int i = room_.platform_of(body);
    if (i < 0) return std::nullopt;
    const NavBox& b = room_.platforms[static_cast<size_t>(i)];
    return PlatformSpan{0.5f * (b.y0 + b.y1), 0.5f * (b.y1 - b.y0)};
  }

  BodyMove move(Vec2 feet, Vec2 delta, const OpenPlatforms& open) override {
    BodyMove r;
    Vec2 f = feet;
    move_across(f, delta.x, open, r);
    if (delta.y > 0)
      move_up(f, delta.y, open, r);
    else if (delta.y < 0)
      move_down(f, delta.y, open, r);
    r.feet = f;
    r.moved = f - feet;
    return r;
  }

 private:
  // Up to the contact, found by halving.
  template <class Hits>
  static float reach(Hits&& hits) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 5; ++i) {
      float mid = 0.5f * (lo + hi);
      (hits(mid) ? hi : lo) = mid;
    }
    return lo;
  }

  void move_across(Vec2& f, float px, const OpenPlatforms& open, BodyMove& r) const {
    if (px == 0) return;
    if (!room_.capsule_hits(f.x + px, f.y, m_, &open)) {
      f.x += px;
      return;
    }
    f.x += px * reach([&](float k) { return room_.capsule_hits(f.x + px * k, f.y, m_, &open); });
    r.sides = true;
  }

  // A head that meets a solid off its centre, on a corner the capsule would round, is not trusted.
  void move_up(Vec2& f, float py, const OpenPlatforms& open, BodyMove& r) {
    if (!room_.capsule_hits(f.x, f.y + py, m_, &open)) {
      f.y += py;
      return;
    }
    f.y += py * reach([&](float k) { return room_.capsule_hits(f.x, f.y + py * k, m_, &open); });
    r.above = true;
    if (!solid_above(f + Vec2{0, m_.height - 0.05f}, 0.3f)) corner = true;
  }

  // Comes down on the highest top crossed (solid, or a platform not open) that the feet are over;
  // a top only under the capsule's rim is a corner the hero slides off.
  void move_down(Vec2& f, float py, const OpenPlatforms& open, BodyMove& r) {
    float ny = f.y + py;
    const NavBox* best = nullptr;
    auto consider = [&](const NavBox& b) {
      if (b.y1 > f.y + 0.001f || b.y1 < ny) return;
      if (edge_distance(f.x, b) >= m_.radius) return;
      if (!best || b.y1 > best->y1) best = &b;
    };
    const float near = std::fabs(m_.radius);
    room_.for_each_solid_near(f.x, near, [&](uint32_t i) {
      consider(room_.solids[i]);
      return true;
    });
    room_.for_each_platform_near(f.x, near, [&](uint32_t i) {
      if (!open.is_open(NavRoom::platform_body(i))) consider(room_.platforms[i]);
      return true;
    });
    if (!best) {
      f.y = ny;
      return;
    }
    if (edge_distance(f.x, *best) <= kFootReach) {
      f.y = best->y1;
      r.below = true;
      return;
    }
    if (airborne_) corner = true;
    f.x = f.x < best->x0 ? best->x0 - m_.radius - kSkin : best->x1 + m_.radius + kSkin;
    f.y = ny;
  }

  const NavRoom& room_;
  const HeroMotion& m_;
  bool airborne_;
  struct Asked {
    Vec2 center{};
    float radius = 0;
    size_t room = 0, count = SIZE_MAX;  // SIZE_MAX: nothing kept
    std::array<Contact, 4> hits{};
  };
  mutable Asked last_;
};

}  // namespace

namespace {

StepResult play_step(const NavRoom& room, const HeroMotion& m, HeroState& s, TickInput in, bool was_jump) {
  StepResult r;
  const bool was_airborne = !s.grounded;
  // The keyboard controller: drop, move, the jump press or the buffer running down, the release.
  MotionControls c;
  c.drop = in.drop;
  c.move = static_cast<float>(in.dir);
  c.jump_pressed = in.jump && !was_jump;
  c.count_down = true;
  c.jump_released = !in.jump && was_jump;
  NavWorld world(room, m, was_airborne);
  step_motion(s, c, m, world);
  r.corner = world.corner;
  r.landed = was_airborne && s.grounded;
  r.out_of_room = s.feet.y < room.lowest - 2;
  return r;
}

}  // namespace

StepResult step_hero(const NavRoom& room, const HeroMotion& m, HeroState& s, TickInput in, bool was_jump) {
  if (StepMemo* memo = room.memo())
    return memo->step(m, s, in, was_jump, [&] { return play_step(room, m, s, in, was_jump); });
  return play_step(room, m, s, in, was_jump);
}

}  // namespace vorlash
