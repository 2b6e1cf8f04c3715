/*
 * Picks a point on the room's stands that sees an enemy, keeps its distance and is reached soon.
 * find_vantage gathers points by cheap tests, sorts them by rank and rough effort, and only then
 * asks the planner for routes, from the front of the list. still_vantage runs the distance, avoid
 * and sight tests on one point without planning a route.
 */
#include "bot/vantage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/sight.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

using engine::Vec2;

namespace {

// Squared, so callers compare it with a squared distance. With no living enemy it stays at 1e30,
// which passes as far enough.
float nearest_enemy_sq(Vec2 at) {
  float best = 1e30f;
  for (const auto& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 p = u->position();
    float dx = p.x - at.x, dy = p.y - at.y;
    best = std::min(best, dx * dx + dy * dy);
  }
  return best;
}

// The hero comes to rest only near the point: a sight that grazes an edge from the point itself
// is lost on arrival, and the same point would be chosen again and again.
bool steady_sight(const NavStand& s, Vec2 at, float slack) {
  // Both sides must see an enemy, though not the same one.
  for (float dx : {-slack, slack})
    if (!any_enemy_visible({s.clamp(at.x + dx), at.y, 0})) return false;
  return true;
}

bool avoided(const VantageQuery& q, Vec2 at) {
  for (Vec2 a : q.avoid)
    if ((a.x - at.x) * (a.x - at.x) + (a.y - at.y) * (a.y - at.y) < q.avoid_radius * q.avoid_radius) return true;
  return false;
}

}  // namespace

bool still_vantage(const NavRoom& room, Vec2 at, const VantageQuery& q) {
  int stand = room.stand_at(at.x, at.y);
  if (stand < 0 || nearest_enemy_sq(at) < q.keep_off * q.keep_off || avoided(q, at)) return false;
  return steady_sight(room.stands[static_cast<size_t>(stand)], at, q.arrival);
}

std::optional<Vec2> find_vantage(const NavRoom& room, NavPlanner& planner, const VantageQuery& q) {
  if (q.stand < 0 || static_cast<size_t>(q.stand) >= room.stands.size()) return std::nullopt;
  const NavStand& here = room.stands[static_cast<size_t>(q.stand)];
  struct Candidate {
    Vec2 at;
    float guess;  // straight-line effort, to order the planning
    const NavStand* stand;
    int rank = 0;
  };
  std::vector<Candidate> found;
  for (const NavStand& s : room.stands) {
    if (s.cramped) continue;
    // Rounded up so that the points lie no further apart than the spacing: a width of 2 at 0.75
    // gives n = 3, so four points 0.67 apart, both ends included. At least 1 keeps the division by
    // n sound on a stand of no width.
    int n = std::max(1, static_cast<int>(std::ceil(s.width() / q.spacing)));
    for (int i = 0; i <= n; ++i) {
      Vec2 at{s.x0 + s.width() * static_cast<float>(i) / static_cast<float>(n), s.y};
      if (nearest_enemy_sq(at) < q.keep_off * q.keep_off || avoided(q, at)) continue;
      if (!any_enemy_visible({at.x, at.y, 0})) continue;
      found.push_back({at, std::fabs(at.x - q.x) + 2 * std::fabs(at.y - here.y), &s, q.rank ? q.rank(at) : 0});
    }
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.guess < b.guess;
  });
  std::optional<Vec2> best;
  float best_seconds = 1e30f;
  int rank = found.empty() ? 0 : found.front().rank;
  int planned = 0, tried = 0;
  for (const Candidate& c : found) {
    if (c.rank != rank) {
      if (best) break;
      // None of the better places can be reached: the next rank gets its own tries.
      rank = c.rank;
      planned = tried = 0;
    }
    // Limits for one rank: with routes at 4, four routes found or twelve points tried, and points
    // without a steady sight count as tried. It goes on rather than breaks, because a later rank
    // may still need its turn when this one yields nothing.
    if (planned >= q.routes || ++tried > 3 * q.routes) continue;
    if (!steady_sight(*c.stand, c.at, q.arrival)) continue;
    NavRoute r = planner.plan(q.stand, q.x, c.at, 0.3f);
    if (!r.found) continue;
    ++planned;
    // The guess only set the order of planning; among the routes found, the planner's time
    // decides.
    if (r.seconds < best_seconds) {
      best_seconds = r.seconds;
      best = c.at;
    }
  }
  return best;
}

}  // namespace vorlash
