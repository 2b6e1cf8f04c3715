/*
 * Chooses the hero's keys for each tick by priority. With no enemies listed it heads for the exit;
 * otherwise it finishes a dodge under way, starts one when a touch is foreseen, stands still while
 * the hero aims, or moves toward the nearest enemy. The foreseen touch passes through a delay line
 * first, so the bot reacts late. begin_room must run before step, since it sets the exit, the
 * delay and the counters these choices share.
 */
#include "bot/novice_bot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "player/player.hpp"

namespace vorlash {

using engine::Vec2;

void LateSight::reset(int delay) {
  delay_ = std::clamp(delay, 0, kMaxDelay);
  // Old sightings stay in the ring, but with seen_ at 0 they are not returned before being
  // overwritten.
  at_ = seen_ = 0;
}

Sighting LateSight::pass(const Sighting& now) {
  const int size = static_cast<int>(ring_.size());
  ring_[static_cast<size_t>(at_)] = now;
  // Adding the size keeps the index from going negative: with size 8, at_ 1 and delay 3 it reads
  // slot 6. The first `delay_` calls return an empty sighting; a delay of 0 returns `now` itself.
  const int then = (at_ - delay_ + size) % size;
  at_ = (at_ + 1) % size;
  if (seen_ < delay_) {
    ++seen_;
    return {};
  }
  return ring_[static_cast<size_t>(then)];
}

DodgeMove reflex_for(const Sighting& s, int jump_hold_ticks) {
  if (s.from_above) return {s.away, 0};
  if (s.body) return {s.away, jump_hold_ticks};
  return {0, jump_hold_ticks};
}

namespace {

// The enemy nearest the hero's body, or nothing.
const Unit* nearest_enemy(Vec2 feet) {
  const Unit* best = nullptr;
  float best_d2 = 0;
  for (const auto& ref : GI::level.enemys) {
    const Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 p = u->position();
    float dx = p.x - feet.x, dy = p.y - (feet.y + 0.6f);
    float d2 = dx * dx + dy * dy;
    if (!best || d2 < best_d2) {
      best = u;
      best_d2 = d2;
    }
  }
  return best;
}

// The standing point closest to `at`.
std::optional<Vec2> stand_near(const NavRoom& room, Vec2 at) {
  std::optional<Vec2> best;
  float best_d2 = 0;
  for (const NavStand& s : room.stands) {
    if (s.cramped) continue;
    Vec2 p{s.clamp(at.x), s.y};
    float d2 = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
    if (!best || d2 < best_d2) {
      best = p;
      best_d2 = d2;
    }
  }
  return best;
}

}  // namespace

NoviceBot::NoviceBot(NoviceConfig config) : config_(config), nav_({.max_ticks = config.room_nav_ticks}) {}

void NoviceBot::begin_room(Vec2 exit) {
  exit_ = exit;
  nav_.begin_room(exit);
  watch_.begin_room();
  late_.reset(static_cast<int>(std::lround(config_.late_seconds / nav_.motion().dt)));
  reflex_left_ = 0;
  // Starting at the limit makes the first choice due at once.
  since_choice_ = config_.rechoose_ticks;
  exiting_ = seeking_ = false;
}

void NoviceBot::step() {
  Player* hero = Player::current();
  if (!hero) return;
  // A hit-stop tick is no time passing: nothing moves, nothing is seen, the keys stay.
  if (engine::Time::held_ticks_left() > 0) return;
  if (GI::level.enemys.empty()) return go_to_exit();
  HeroState s = nav_.read_hero(*hero);
  float dt = engine::Time::delta_time() > 0 ? engine::Time::delta_time() : nav_.motion().dt;
  watch_.look(dt);
  const bool aiming = hero->is_aiming();
  // Runs during a dodge too, so the ring gets one entry per moving tick and the delay stays true.
  // What comes out while a dodge is running is ignored.
  Sighting seen = late_.pass(look(s, aiming));
  if (reflex_left_ > 0) {
    nav_.press(dodge_input(reflex_, reflex_tick_++, reflex_release_));
    --reflex_left_;
    return;
  }
  if (seen.coming) return react(seen, nav_.holding_jump());
  if (aiming) {
    // A jump under way is played out: letting go in the air drops the hero short of where it leads.
    if (!s.grounded && seeking_) return nav_.step();
    seeking_ = false;
    nav_.press({});
    return;
  }
  approach(s);
}

Sighting NoviceBot::look(const HeroState& s, bool aiming) {
  DodgeSituation sit{&nav_.room(), nav_.motion(), s, nav_.holding_jump(), watch_.movers(), {}};
  // What happens if the hero carries on: stands while it shoots, else keeps its course.
  DodgeMove coast{};
  if (!aiming && std::fabs(s.dp.x) > 1) coast.dir = s.dp.x > 0 ? 1 : -1;
  const Mover* by = nullptr;
  const int ticks = static_cast<int>(std::lround(config_.notice_seconds / nav_.motion().dt));
  if (first_touch(sit, coast, 0, false, ticks, &by) < 0 || !by) return {};
  Sighting seen{.coming = true, .away = static_cast<int8_t>(by->at.x > s.feet.x ? -1 : 1)};
  const float head = s.feet.y + sit.shape.height;
  seen.body = by->body;
  // A threat counts as from above if it flies a curve, or if it is falling and already over the
  // head; reflex_for then sidesteps without a jump.
  seen.from_above = !by->body && (by->curve || (by->v.y < 0 && by->at.y > head));
  return seen;
}

void NoviceBot::react(const Sighting& seen, bool was_jump) {
  ++dodges_;
  seeking_ = false;
  since_choice_ = config_.rechoose_ticks;  // the way on is looked for again afterwards
  reflex_ = reflex_for(seen, config_.jump_hold_ticks);
  reflex_release_ = was_jump;
  reflex_tick_ = 0;
  // Long enough for the whole jump hold, plus one tick if W was already down. With flee_ticks 10,
  // a hold of 14 and W down, the dodge lasts 15 ticks, the first of them pressed right here.
  reflex_left_ = std::max(config_.flee_ticks, (was_jump ? 1 : 0) + reflex_.jump_hold);
  nav_.press(dodge_input(reflex_, reflex_tick_++, reflex_release_));
  --reflex_left_;
}

void NoviceBot::approach(const HeroState& s) {
  const bool due = !seeking_ || ++since_choice_ >= config_.rechoose_ticks || nav_.status() == NavStatus::Failed ||
                   nav_.status() == NavStatus::Arrived;
  seeking_ = true;
  // A new goal is chosen only on the ground. In the air the counter is not reset, so a choice that
  // has run out its time is still due on landing.
  if (due && s.grounded && nav_.planner()) {
    since_choice_ = 0;
    const Unit* enemy = nearest_enemy({s.feet.x, s.feet.y});
    std::optional<Vec2> at;
    if (enemy) at = stand_near(nav_.room(), {enemy->position().x, enemy->position().y});
    // The same goal, to within 0.01, has already failed, so asking for it again would change
    // nothing.
    if (at && nav_.status() == NavStatus::Failed && std::fabs(nav_.goal().x - at->x) < 0.01f &&
        std::fabs(nav_.goal().y - at->y) < 0.01f) {
      // It cannot get there from here: along its own top toward the enemy instead.
      if (int stand = nav_.stand_of(s); stand >= 0)
        at = Vec2{nav_.room().stands[static_cast<size_t>(stand)].clamp(at->x), s.feet.y};
    }
    nav_.head_for(at.value_or(exit_), 0.5f);
  }
  nav_.step();
}

void NoviceBot::go_to_exit() {
  // Heads for the exit once, then again only after the navigator has stayed failed for
  // rechoose_ticks; the counter does not move otherwise. Any dodge left over is dropped.
  if (!exiting_ || (nav_.status() == NavStatus::Failed && ++since_choice_ >= config_.rechoose_ticks)) {
    exiting_ = true;
    since_choice_ = 0;
    reflex_left_ = 0;
    nav_.head_for(exit_, 0.8f);
  }
  nav_.step();
}

}  // namespace vorlash
