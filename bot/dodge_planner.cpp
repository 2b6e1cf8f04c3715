#include "bot/dodge_planner.hpp"

#include <algorithm>
#include <array>

namespace vorlash {

TickInput dodge_input(const DodgeMove& move, int tick, bool release_first) {
  TickInput in;
  in.dir = move.dir;
  int lead = release_first ? 1 : 0;
  in.jump = move.jump_hold > 0 && tick >= lead && tick < lead + move.jump_hold;
  return in;
}

namespace {

// The look ahead runs in short stretches: the hero's feet are played for a stretch, and only the
// movers that could come near them during it are tested tick by tick.
constexpr int kStretch = 8;
constexpr size_t kMaxMovers = 1024;  // past this many every mover is tested

// Whether `m` may touch the hero, whose feet stay inside `feet`, at some time from t0 to t1; false
// only when it cannot (a straight mover stays between its two ends, rounding included), so
// leaving it out of the stretch changes no answer. Curves are always tested.
bool may_touch(const Mover& m, float t0, float t1, const engine::Rect& feet, const HeroShape& shape) {
  if (m.curve) return true;
  engine::Vec2 a = m.at_time(t0), b = m.at_time(t1);
  constexpr float kSlack = 0.01f;
  float reach = (m.body ? m.radius : m.radius + shape.margin) + kSlack;
  float side = m.body ? 0 : shape.half_width, head = m.body ? 0 : shape.height;
  bool apart = std::max(a.x, b.x) + reach < feet.min.x - side || std::min(a.x, b.x) - reach > feet.max.x + side ||
               std::max(a.y, b.y) + reach < feet.min.y || std::min(a.y, b.y) - reach > feet.max.y + head;
  return !apart;
}

}  // namespace

int first_touch(const DodgeSituation& s, const DodgeMove& move, int from, bool release_first, int ticks,
                const Mover** by) {
  HeroState h = s.hero;
  bool was_jump = s.was_jump;
  std::array<engine::Vec2, kStretch> feet{};
  // Not cleared: only the first `count` are read, each written first, and clearing 2 KB per call
  // cost more than the look ahead's tests.
  std::array<uint16_t, kMaxMovers> near;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  const bool filtered = s.movers.size() <= kMaxMovers;
  for (int begin = 0; begin < ticks; begin += kStretch) {
    const int end = std::min(ticks, begin + kStretch);
    engine::Rect box{{h.feet.x, h.feet.y}, {h.feet.x, h.feet.y}};
    for (int i = begin; i < end; ++i) {
      TickInput in = dodge_input(move, from + i, release_first);
      step_hero(*s.room, s.motion, h, in, was_jump);
      was_jump = in.jump;
      feet[static_cast<size_t>(i - begin)] = {h.feet.x, h.feet.y};
      box = {{std::min(box.min.x, h.feet.x), std::min(box.min.y, h.feet.y)},
             {std::max(box.max.x, h.feet.x), std::max(box.max.y, h.feet.y)}};
    }
    size_t count = 0;
    if (filtered) {
      float t0 = static_cast<float>(begin + 1) * s.motion.dt, t1 = static_cast<float>(end) * s.motion.dt;
      for (size_t k = 0; k < s.movers.size(); ++k)
        if (may_touch(s.movers[k], t0, t1, box, s.shape)) near[count++] = static_cast<uint16_t>(k);
    }
    for (int i = begin; i < end; ++i) {
      float t = static_cast<float>(i + 1) * s.motion.dt;
      engine::Vec2 at = feet[static_cast<size_t>(i - begin)];
      const size_t n = filtered ? count : s.movers.size();
      for (size_t k = 0; k < n; ++k) {
        const Mover& m = s.movers[filtered ? near[k] : k];
        if (touches(m, t, at, s.shape)) {
          if (by) *by = &m;
          return i;
        }
      }
    }
  }
  return -1;
}

std::array<DodgeMove, 9> dodge_moves(int8_t away, int8_t ahead) {
  auto toward = static_cast<int8_t>(-away);
  constexpr int kFull = 30, kHop = 8;
  std::array<DodgeMove, 9> moves{{{0, 0},
                                  {away, 0},
                                  {toward, 0},
                                  {0, kFull},
                                  {away, kFull},
                                  {toward, kFull},
                                  {0, kHop},
                                  {away, kHop},
                                  {toward, kHop}}};
  if (ahead != 0)
    std::stable_partition(moves.begin(), moves.end(), [ahead](const DodgeMove& m) { return m.dir == ahead; });
  return moves;
}

DodgeChoice choose_dodge(const DodgeSituation& s, int8_t away, int ticks, int8_t ahead) {
  DodgeChoice best{{}, 0};
  bool first = true;
  for (const DodgeMove& m : dodge_moves(away, ahead)) {
    int touch = first_touch(s, m, 0, s.was_jump, ticks);
    if (touch < 0) return {m, -1};
    if (first || touch > best.touch) best = {m, touch};
    first = false;
  }
  return best;
}

}  // namespace vorlash
