#include "bot/fight_bot.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "bot/vantage.hpp"
#include "engine/core/time.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "player/player.hpp"

namespace vorlash {

const char* fight_mode_name(FightMode m) {
  switch (m) {
    case FightMode::Shoot: return "shoot";
    case FightMode::Seek: return "seek";
    case FightMode::Dodge: return "dodge";
    case FightMode::Exit: return "exit";
    default: return "idle";
  }
}

FightBot::FightBot(FightBotConfig config) : config_(config), nav_({.max_ticks = config.room_nav_ticks}) {}

void FightBot::begin_room(engine::Vec2 exit) {
  exit_ = exit;
  nav_.begin_room(exit);
  watch_.begin_room();
  progress_.begin_room();
  undead_.begin_room();
  futile_.clear();
  blind_ticks_ = 0;
  ticks_ = shoot_ticks_ = pass_aim_ = 0;
  mode_ = FightMode::Idle;
  dodge_left_ = 0;
  since_choice_ = 0;
  has_vantage_ = false;
}

void FightBot::step() {
  Player* hero = Player::current();
  if (!hero) return;
  // The next tick is a hit-stop: nothing moves in it, so there is nothing to decide; the keys stay.
  if (engine::Time::held_ticks_left() > 0) return;
  if (GI::level.enemys.empty()) return go_to_exit();
  HeroState s = nav_.read_hero(*hero);
  float dt = engine::Time::delta_time() > 0 ? engine::Time::delta_time() : nav_.motion().dt;
  watch_.look(dt);
  bool aiming = hero->is_aiming();
  progress_.look(aiming);
  undead_.look(engine::Time::time(), dt, aiming);
  ++ticks_;
  DodgeSituation sit{&nav_.room(), nav_.motion(), s, nav_.holding_jump(), threats(), {}};
  if (dodge_left_ > 0 && keep_dodging(sit)) return;
  // What the hero does if the bot lets it be: stands while it shoots, else keeps its course.
  DodgeMove coast{};
  if (!aiming && std::fabs(s.dp.x) > 1) coast.dir = s.dp.x > 0 ? 1 : -1;
  const Mover* threat = nullptr;
  int touch = first_touch(sit, coast, 0, false, config_.react_ticks, &threat);
  if (touch >= 0) return dodge(sit, threat, s);
  // A jump under way is played out: letting go in the air cuts the rise short of where it leads.
  if (aiming && !s.grounded && mode_ == FightMode::Seek) {
    nav_.step();
    return;
  }
  if (pass_aim_ > 0) --pass_aim_;
  if (aiming) blind_ticks_ = 0;
  if (aiming && pass_aim_ == 0) {
    shoot_ticks_ = mode_ == FightMode::Shoot ? shoot_ticks_ + 1 : 0;
    if (!shooting_in_vain() && !undead_.spare(hero->target_transform.get())) {
      mode_ = FightMode::Shoot;
      has_vantage_ = false;
      nav_.press({});
      return;
    }
    // The shots hit something else (an edge the aim looks past, another enemy in the way), or would
    // bring an undead down before its last blows are due: another place, and this one left alone
    // a while.
    futile_.push_back({{s.feet.x, s.feet.y}, ticks_ + config_.futile_memory_ticks});
    pass_aim_ = config_.rechoose_ticks;
    mode_ = FightMode::Idle;
  }
  seek(s);
}

bool FightBot::shooting_in_vain() const {
  return shoot_ticks_ >= config_.futile_ticks && progress_.ticks_since_damage() >= config_.futile_ticks;
}

std::span<const Mover> FightBot::threats() {
  // Kept from every line of fire too long, the hero walks on through the shots and jumps only
  // what would run into it.
  if (progress_.ticks_since_shot() < config_.bold_ticks) return watch_.movers();
  bodies_.clear();
  for (const Mover& m : watch_.movers())
    if (m.body) bodies_.push_back(m);
  return bodies_;
}

bool FightBot::keep_dodging(const DodgeSituation& sit) {
  int touch = first_touch(sit, dodge_move_, dodge_tick_, dodge_release_, config_.react_ticks);
  if (touch >= 0) {
    dodge_left_ = 0;
    return false;
  }
  nav_.press(dodge_input(dodge_move_, dodge_tick_, dodge_release_));
  ++dodge_tick_;
  --dodge_left_;
  return true;
}

void FightBot::dodge(const DodgeSituation& sit, const Mover* threat, const HeroState& s) {
  // On the way somewhere, the dodge keeps going that way when it can.
  int8_t ahead = 0;
  std::optional<float> to = mode_ == FightMode::Seek ? nav_.waypoint_x() : std::nullopt;
  if (to && std::fabs(*to - s.feet.x) > 0.5f) ahead = *to > s.feet.x ? 1 : -1;
  mode_ = FightMode::Dodge;
  ++dodges_;
  auto away = static_cast<int8_t>(threat && threat->at.x > sit.hero.feet.x ? -1 : 1);
  DodgeChoice c = choose_dodge(sit, away, config_.look_ticks, ahead);
  dodge_move_ = c.move;
  dodge_release_ = sit.was_jump;
  dodge_tick_ = 0;
  dodge_left_ = std::max(config_.dodge_ticks, (dodge_release_ ? 1 : 0) + c.move.jump_hold);
  has_vantage_ = false;
  keep_dodging(sit);
}

void FightBot::seek(const HeroState& s) {
  // Come to rest a hair off a point whose sight grazes a corner, the aim has nothing, and the same
  // point would be chosen again for good: it is left alone a while like a place shot from in vain.
  const bool stands_there = has_vantage_ && nav_.status() == NavStatus::Arrived && s.grounded;
  blind_ticks_ = stands_there ? blind_ticks_ + 1 : 0;
  if (blind_ticks_ >= config_.blind_ticks) {
    futile_.push_back({{s.feet.x, s.feet.y}, ticks_ + config_.futile_memory_ticks});
    blind_ticks_ = 0;
  }
  bool due = mode_ != FightMode::Seek || ++since_choice_ >= config_.rechoose_ticks ||
             nav_.status() == NavStatus::Failed || (has_vantage_ && nav_.status() == NavStatus::Arrived);
  mode_ = FightMode::Seek;
  int stand = nav_.stand_of(s);
  if (due && (!s.grounded || stand < 0 || !nav_.planner())) {
    since_choice_ = config_.rechoose_ticks;  // choose as soon as the hero stands
  } else if (due) {
    since_choice_ = 0;
    std::erase_if(futile_, [&](const Futile& f) { return f.until <= ticks_; });
    avoid_.clear();
    for (const Futile& f : futile_) avoid_.push_back(f.at);
    VantageQuery q{.stand = stand, .x = s.feet.x, .keep_off = config_.keep_off, .avoid = avoid_};
    if (undead_.any()) q.rank = [this](engine::Vec2 at) { return undead_.rank(at); };
    // On ice a turn costs a long slide and the hero is slow to get going: a point that still sees
    // an enemy is kept until reached, or the hero turns back and forth between two for good.
    bool keep = s.on_ice_ground && has_vantage_ && nav_.status() == NavStatus::Running &&
                still_vantage(nav_.room(), nav_.goal(), q);
    if (keep) return nav_.step();
    std::optional<engine::Vec2> at = find_vantage(nav_.room(), *nav_.planner(), q);
    has_vantage_ = at.has_value();
    // No place sees an enemy yet (they hide, or are still on their way): wait by the exit.
    if (at)
      nav_.head_for(*at, q.arrival);
    else if (nav_.goal().x != exit_.x || nav_.goal().y != exit_.y || nav_.status() == NavStatus::Failed)
      nav_.head_for(exit_, 0.8f);
  }
  nav_.step();
}

void FightBot::go_to_exit() {
  // A failed plan may work from where the hero stands a little later.
  if (mode_ != FightMode::Exit || (nav_.status() == NavStatus::Failed && ++since_choice_ >= config_.rechoose_ticks)) {
    mode_ = FightMode::Exit;
    since_choice_ = 0;
    dodge_left_ = 0;
    nav_.head_for(exit_, 0.8f);
  }
  nav_.step();
}

}  // namespace vorlash
