#include "bot/dodge_planner.hpp"

#include <algorithm>

namespace vorlash {

TickInput dodge_input(const DodgeMove& move, int tick, bool release_first) {
  TickInput in;
  in.dir = move.dir;
  int lead = release_first ? 1 : 0;
  in.jump = move.jump_hold > 0 && tick >= lead && tick < lead + move.jump_hold;
  return in;
}

int first_touch(const DodgeSituation& s, const DodgeMove& move, int from, bool release_first, int ticks,
                const Mover** by) {
  HeroState h = s.hero;
  bool was_jump = s.was_jump;
  for (int i = 0; i < ticks; ++i) {
    TickInput in = dodge_input(move, from + i, release_first);
    step_hero(*s.room, s.motion, h, in, was_jump);
    was_jump = in.jump;
    float t = static_cast<float>(i + 1) * s.motion.dt;
    for (const Mover& m : s.movers)
      if (touches(m, t, {h.x, h.y}, s.shape)) {
        if (by) *by = &m;
        return i;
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
