#include "player/edge_markers.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

struct Edge {
  Rect inner;  // where the pointers' tips may stand
  Vec2 middle;
};

// The view inset by a margin in pixels, deeper at the top where the HUD's bars are.
Edge edge_of(const engine::WorldPainter& p) {
  Rect v = p.view_rect();
  float unit = 1.f / std::max(p.pixels_per_unit(), 1e-3f);
  float side = 26 * unit, top = std::min(v.size().y * 0.18f, 140 * unit);
  Rect inner{{v.min.x + side, v.min.y + side}, {v.max.x - side, v.max.y - top}};
  return {inner, inner.center()};
}

// Where the line from the middle to `at` crosses the inner edge.
Vec2 on_edge(const Edge& e, Vec2 at) {
  Vec2 d = at - e.middle;
  Vec2 half = e.inner.size() * 0.5f;
  float sx = std::fabs(d.x) > 1e-4f ? half.x / std::fabs(d.x) : 1e9f;
  float sy = std::fabs(d.y) > 1e-4f ? half.y / std::fabs(d.y) : 1e9f;
  return e.middle + d * std::min({sx, sy, 1.f});
}

// A pointer whose tip stands at `tip`, pointing along `dir`, `size` world units long, outlined.
void pointer(engine::WorldPainter& p, Vec2 tip, Vec2 dir, float size, Color fill) {
  Vec2 u = dir.normalized();
  if (u.sqr_length() == 0) u = {0, 1};
  Vec2 across{-u.y, u.x};
  const Color rim = Color::rgb(20, 16, 24);  // opaque: a software rasteriser blends every see-through pixel
  float o = size * 0.22f;
  Vec2 base = tip - u * size;
  p.polygon({tip + u * o, base - u * o * 0.6f + across * (size * 0.62f + o),
             base - u * o * 0.6f - across * (size * 0.62f + o)},
            rim);
  p.polygon({tip, base + across * size * 0.55f, base - across * size * 0.55f}, fill);
}

}  // namespace

void EdgeMarkers::draw(engine::WorldPainter& p) {
  last_drawn_ = 0;
  const Rect view = p.view_rect();
  const Edge edge = edge_of(p);
  const float unit = 1.f / std::max(p.pixels_per_unit(), 1e-3f);
  for (const engine::Ref<Unit>& u : GI::level.enemys) {
    const auto* e = dynamic_cast<const Enemy*>(u.get());
    if (!e || !e->is_alive()) continue;
    Rect body = e->picture_bounds();
    if (body.overlaps(view)) continue;
    Vec2 at = body.center();
    float size = (e->is_boss ? 34.f : 24.f) * unit;
    pointer(p, on_edge(edge, at), at - edge.middle, size, Color::rgb(235, 60, 50));
    ++last_drawn_;
  }
  const Rect near{view.min - Vec2{kShotReach, kShotReach}, view.max + Vec2{kShotReach, kShotReach}};
  engine::World::current().for_each_component<BulletEnemy>([&](BulletEnemy& b) {
    if (b.in_pool) return;
    Vec2 at = b.transform().position().xy();
    if (view.contains(at) || !near.contains(at)) return;
    const auto* look = b.object().get_component<BulletEnemyLook>();
    Color c = look ? look->core() : Color::rgb(255, 70, 200);
    pointer(p, on_edge(edge, at), at - edge.middle, 14 * unit, c);
    ++last_drawn_;
  });
}

}  // namespace vorlash
