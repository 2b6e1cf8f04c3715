// Health, damage, conditions and the run's experience arithmetic.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/view/look.hpp"
#include "fx/audio.hpp"
#include "fx/damage_text.hpp"
#include "fx/feedback.hpp"
#include "fx/visual_effects.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/offer_screens.hpp"
#include "game/run_hud.hpp"
#include "game/run_stops.hpp"
#include "player/hero_look.hpp"
#include "player/player.hpp"

namespace vorlash {

namespace {
float stacks(const Player& p, Upgrade u) { return static_cast<float>(p.run_upgrades[u]); }
float now() { return static_cast<float>(engine::Time::time()); }
}  // namespace

// Computed afresh on each call, so a changed stack or room count shows at once. LIFE_PLUS adds a
// flat amount outside the percentages: base 100 with two 10% stacks and one flat 20 gives 20 + 100
// * 1.2 = 140.
float Player::max_health() const {
  const Player_Config& c = GI::config;
  // Rooms and stacks multiply: 3 flawless rooms with 2 stacks count as 6 increments, and none
  // without the perk.
  float flawless = static_cast<float>(rooms_cleared_without_taking_damage) *
                   stacks(*this, MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE);
  float m = c.upgrade_life_per_life_plus * stacks(*this, LIFE_PLUS) +
            c.base_health * (1 + c.upgrade_max_hp_inc * stacks(*this, MORE_MAX_HP) +
                             c.upgrade_max_hp_when_cleared_room_not_taking_damage_inc * flawless);
  // Applied last, so the cut takes its share of the flat life too: 140 less 25% is 105.
  if (has(BLOODSEEKER)) m *= 1 - c.upgrade_bloodseker_percent;
  return m;
}

// A multiplier on incoming damage, so lower is better. Base 1 with two TANKER stacks of 0.1 gives
// 0.8, and a blow of 10 costs 8 health.
float Player::defense() const {
  const Player_Config& c = GI::config;
  return c.base_defense - c.upgrade_tanker_defense_amount * stacks(*this, TANKER) -
         c.upgrade_less_incoming_damage_inc * stacks(*this, LESS_INCOMING_DAMAGE);
}

bool Player::dodge_when_jumping() const {
  // The roll stays below 1, so a chance of 1 dodges without fail, while no stacks give 0 and the
  // strict comparison fails.
  return engine::Random::range(0.f, 0.9999f) <
         GI::config.upgrade_dodge_change_when_jumping * stacks(*this, MORE_DODGE_CHANCE_WHEN_JUMPING);
}

float Player::hp_orb_heal() const {
  return GI::config.base_orb_heal + GI::config.upgrade_more_hp_from_orb_inc * stacks(*this, MORE_HP_FROM_ORBS);
}

float Player::xp_mult() const {
  return 1 + GI::config.upgrade_more_xp_from_monsters_inc * stacks(*this, MORE_XP_FROM_MONSTERS);
}

float Player::sc_mult() const {
  return 1 + GI::config.upgrade_more_gold_from_monsters_inc * stacks(*this, MORE_GOLD_FROM_MONSTERS);
}

void Player::all_enemies_died() {
  Active_Level& r = GI::level;
  if (r.hp_orbs > 0) heal(hp_orb_heal() * static_cast<float>(r.hp_orbs));
  if (!GI::is_last_level()) xp += static_cast<int32_t>(xp_mult() * static_cast<float>(r.run_xp));
  // Adds what earlier rooms left over: 30 left and 50 earned make 80. This must come before
  // calculate_total_xp_this_zone, which reads the sum and overwrites xp_not_leveled_up.
  xp_earned_this_zone = r.run_xp + xp_not_leveled_up;
  accumulated_xp += static_cast<int32_t>(xp_mult() * static_cast<float>(r.xp));
  sc += static_cast<int32_t>(sc_mult() * static_cast<float>(r.sc));
  engine::Bound<RunHud>::get().play_gold_gain(sc);
  xp += xp_not_leveled_up;
  calculate_total_xp_this_zone();
  // Cleared so the same orbs cannot heal twice.
  r.hp_orbs = 0;
  engine::Log::infof("Player: room cleared at {:.1f} s of play, {} run experience pending, {} gold", now(),
                     xp_earned_this_zone, sc);
}

void Player::heal(float amount) {
  // Also turns away zero and negative amounts, so heal() cannot lower health through them.
  if (amount < 0.001f) return;
  health = std::min(health + amount, max_health());
  update_health_bar();
  if (Damage_Text* text = GI::level.get_free_text())
    text->init(transform().position() + engine::Vec3{0, 1.4f, 0}, std::to_string(static_cast<int>(amount)), true);
}

// The checks run in a deliberate order: a blow that is dodged or meets PHANTOM returns before it
// can use up the block. Passive damage, such as the ticks from handle_conditions, skips the dodge,
// the block, the recovery window and LAST_CHANCE, but INVINCIBLE and PHANTOM still stop it.
void Player::take_damage(float amount, bool passive_damage) {
  // A dead hero waits for the revive screen or the run's end; a second hit must not die again.
  if (!std::isfinite(amount) || health <= 0) return;
  if (condition_active(INVINCIBLE)) return;
  if (jump_count > 0 && !passive_damage && dodge_when_jumping()) return;
  if (condition_active(PHANTOM)) return;
  if (has(BLOCK) && can_block && !passive_damage) {
    can_block = false;
    // Each BLOCK stack shortens the wait: 10 s less 2 s for each of 3 stacks leaves 4 s.
    counter_block = time_to_block - GI::config.upgrade_block_cd_per_upgrade * stacks(*this, BLOCK);
    return;
  }
  // This call is already past the INVINCIBLE check, so the window shields against later blows and
  // not this one.
  if (amount > 0 && !passive_damage) add_condition(INVINCIBLE, time_to_recover);
  // WEAK adds to the multiplier instead of scaling it: defence 1 with one WEAK gives 2.1, so a
  // blow of 10 costs 21.
  float f = defense() + 1.1f * static_cast<float>(conditions[WEAK]);
  if (is_unbreakable)
    f -= f * (GI::config.upgrade_unbrekable_inc * stacks(*this, UNBREAKABLE) + GI::config.upgrade_unbrekable_amount);
  // Defence perks can bring the multiplier to zero or below. Leaving here keeps such a blow from
  // healing and from spoiling a flawless room.
  if (f * amount <= 0) return;
  Audio::Play("take_damage");
  took_damage_this_level = true;
  health -= f * amount;
  show_hit(f * amount, passive_damage);
  if (health <= 0) {
    // Tried before the EXTRA_CHANCE roll, so the certain rescue is used first. The flag then
    // blocks it, and later deaths fall to the roll.
    if (has(LAST_CHANCE) && !last_chance && !passive_damage) {
      last_chance = true;
      health = 1;
      // Set by hand because the recovery window opened above may already be active, and
      // add_condition would then refuse the longer 2 seconds.
      conditions[INVINCIBLE] = std::max(conditions[INVINCIBLE], 1);
      last_time_conditions[INVINCIBLE] = now();
      conditions_duration[INVINCIBLE] = 2;
    } else if (has(EXTRA_CHANCE) && engine::Random::range(0.f, 0.99999f) <
                                        GI::config.upgrade_extra_chance_inc * stacks(*this, EXTRA_CHANCE) +
                                            GI::config.upgrade_extra_chance_default) {
      // No flag is set here, so this rescue can succeed more than once.
      teleport_player(GI::player_start_pos);
      health = max_health();
    } else {
      death_menu();
    }
  }
  update_health_bar();
}

void Player::death_menu() {
  ++death_menu_count;
  engine::Log::info("Player: died");
  bool show_ad = engine::Random::range(1, 11) > 6;
  // The fall plays for a moment, slowly, before anything opens over it.
  engine::Time::slow_down(kDeathPace, kDeathSeconds);
  Feedback::shake(0.35f);
  if (engine::Object* burst = VisualEffects::SpawnAtPosition("hero_death", position() + engine::Vec3{0, 0.7f, 0}))
    if (auto* look = burst->get_component<EffectLook>()) look->colour(kHeroBody, kHeroSkin);
  engine::start_routine(this, open_revive_after_death(show_ad));
}

engine::Routine Player::open_revive_after_death(bool show_ad) {
  // Unscaled, since the slowed clock would otherwise stretch the wait.
  co_await engine::wait_seconds_unscaled(kDeathSeconds);
  if (health > 0) co_return;        // risen meanwhile (a room change, a test)
  engine::Time::set_time_scale(0);  // the game stands still behind the revive offer
  engine::Bound<RunStops>::get().open_revive(show_ad);
}

// Fades from 1 to 0 as the window runs out, 0.5 at its halfway point. It uses unscaled time, so
// slowed or stopped play does not hold the flash.
float Player::hurt_flash() const {
  double left = hurt_flash_until - engine::Time::unscaled_time();
  return left > 0 ? static_cast<float>(std::min(1.0, left / kHurtFlashSeconds)) : 0.f;
}

// Needs both parts: the time marks the window opened by a blow, setting it apart from other
// invincibility, and the condition ends it early if cleared.
bool Player::recovering() const { return now() < recovering_until && condition_active(INVINCIBLE); }

// Receives the damage after defence, once health has been lowered. Passive damage shows its number
// and stops there, without flash, knockback or shake.
void Player::show_hit(float taken, bool passive_damage) {
  if (Damage_Text* text = GI::level.get_free_text())
    text->init(transform().position() + engine::Vec3{0, 1.5f, 0}, std::to_string(static_cast<int>(taken)),
               DamageStyle::Hurt);
  if (passive_damage) return;
  hurt_flash_until = engine::Time::unscaled_time() + kHurtFlashSeconds;
  recovering_until = now() + time_to_recover;
  // Knocked a little away from the nearest enemy, unless held in place; a room without enemies
  // (a hazard's blow) leaves the hero where it stands.
  if (!condition_active(FROZEN) && !condition_active(ROOTER) && !condition_active(STUNNER)) {
    engine::Vec3 at = transform().position();
    float nearest = 1e9f, away = 0;
    for (const engine::Ref<Unit>& u : GI::level.enemys)
      if (const Unit* e = u.get(); e && e->is_alive()) {
        // Distance is horizontal only, so an enemy straight overhead counts as nearest. At exactly
        // the same x the push goes right.
        float d = std::fabs(e->position().x - at.x);
        if (d < nearest) {
          nearest = d;
          away = e->position().x > at.x ? -1.f : 1.f;
        }
      }
    // Still 0 when no living enemy was found, which leaves dp.x untouched.
    if (away != 0) dp.x = away * kKnockbackSpeed;
  }
  // A blow lands harder the more of the hero it takes.
  float share = std::clamp(taken / std::max(max_health(), 1.f), 0.f, 1.f);
  // Losing 25 of 100 health gives a share of 0.25: a stop of 3 + 3 = 6 and a shake of 0.345.
  Feedback::hit_stop(3 + static_cast<int>(std::lround(share * 12)));
  Feedback::shake(0.12f + share * 0.9f);
}

bool Player::resists(int32_t condition) const {
  switch (condition) {
    case SLOW: return has(SLOW_RESIST);
    case BLEEDER: return has(BLEED_RESIST);
    case TOXIC: return has(TOXIC_RESIST);
    default: return false;
  }
}

// Refusals come first, then the toggle for FROZEN and ROOTER, then the refresh of non-stacking
// conditions, and only then a new stack. The pictures belong to that last path, so a refreshed
// PHANTOM is not tinted again.
void Player::add_condition(int32_t condition, float duration) {
  if (condition < 0 || condition >= CONDITIONS_COUNT) {
    engine::Log::warningf("Player: unknown condition {}", condition);
    return;
  }
  if (condition_active(INVINCIBLE)) return;
  // Intangible, the hero takes nothing but more of the same.
  if (condition_active(PHANTOM) && condition != PHANTOM) return;
  if (resists(condition)) return;
  auto i = static_cast<size_t>(condition);
  // A second freeze breaks the ice, a second root frees the feet.
  if ((condition == FROZEN || condition == ROOTER) && condition_active(condition)) {
    end_condition(condition);
    return;
  }
  bool non_stacking =
      condition == SLOW || condition == WEAK || condition == STUNNER || condition == PHANTOM || condition == INVINCIBLE;
  // Restarts the clock without raising the count. The new duration replaces the old one even when
  // it is shorter.
  if (non_stacking && conditions[i] > 0) {
    last_time_conditions[i] = now();
    conditions_duration[i] = duration;
    return;
  }
  if (condition == FROZEN) show_ice_cube();
  if (condition == PHANTOM) show_phantom(true);
  // Stacks share one start time and one duration, so a new stack renews the older ones and they
  // all end together.
  conditions[i] += 1;
  last_time_conditions[i] = now();
  conditions_duration[i] = duration;
}

// Drops the whole count, not one stack, and removes the ice or tint with it. Clearing conditions[]
// directly would leave those pictures behind.
void Player::end_condition(int32_t condition) {
  conditions[static_cast<size_t>(condition)] = 0;
  if (condition == FROZEN) {
    VisualEffects::End(ice_cube.get());
    ice_cube = {};
  }
  if (condition == PHANTOM) show_phantom(false);
}

void Player::show_ice_cube() {
  // The cube's picture stands on its origin and is taller than the hero: at the feet it encloses
  // the whole body. It does not follow: a frozen hero does not move.
  VisualEffects::End(ice_cube.get());
  // The handle is kept so that end_condition can remove the cube. Any earlier cube is ended first,
  // as overwriting its handle would lose it.
  ice_cube = VisualEffects::SpawnHeld("ice_cube", transform().position(), nullptr, 1);
}

void Player::show_phantom(bool phantom) {
  // Looked up on first use and then kept. If nothing is found the tint is skipped and the next
  // call looks again.
  if (!look_) look_ = player_gfx ? player_gfx->object().get_component<engine::Look>() : nullptr;
  // Blue and see-through while intangible.
  if (look_) look_->tint = phantom ? engine::Color::rgb(120, 170, 255, 170) : engine::Color::white();
}

void Player::expire_conditions() {
  float t = now();
  for (size_t i = 0; i < conditions.size(); ++i) {
    // 0 means not active, and -1 has no end time, so neither may reach the clock test.
    if (conditions[i] == 0 || conditions[i] == -1) continue;
    if (t > last_time_conditions[i] + conditions_duration[i]) end_condition(static_cast<int32_t>(i));
  }
  // Runs after the expiry loop, so a bleed or poison that has just ended deals no further tick.
  handle_conditions();
}

// Works in turns over several calls: record the position, let the counter run down, then compare
// against the recorded spot. Movement during the countdown is therefore noticed when the countdown
// ends.
void Player::update_unbreakable(float dt) {
  engine::Vec3 at = transform().position();
  if (!still_recorded_) {
    still_at_ = at;
    still_recorded_ = true;
  } else if (unbreakable_counter > 0) {
    unbreakable_counter -= dt;
  } else if ((at - still_at_).sqr_length() < kStillDistance * kStillDistance) {
    is_unbreakable = true;
  } else {
    // Moving loses it at once; standing still again earns it back after a short wait.
    is_unbreakable = false;
    still_recorded_ = false;
    unbreakable_counter = unbreakable_time;
  }
}

void Player::handle_conditions() {
  float t = now();
  bool moved = transform().position() != old_position;
  // Bleeding hurts only while the hero moves, at most once a second; TOXIC below ticks whether it
  // moves or not.
  if (condition_active(BLEEDER) && moved && t > last_tick_time[BLEEDER] + 1) {
    last_tick_time[BLEEDER] = t;
    // Passive, but still scaled by defence: at 0.8 the tick costs 4 health.
    take_damage(5, true);
  }
  if (condition_active(TOXIC) && t > last_tick_time[TOXIC] + 1) {
    last_tick_time[TOXIC] = t;
    take_damage(5, true);
  }
}

void Player::handle_cold_ground(float dt, engine::Vec2 acceleration, bool grounded) {
  // By the arithmetic in run_start, 21 to 25 are the five zones of world 5: (21 - 1) / 5 + 1 and
  // (25 - 1) / 5 + 1 both give 5.
  if (GI::world_to_play < 21 || GI::world_to_play > 25) return;
  // Any push or leaving the ground restarts both timers, so the full grace period must pass again
  // before the cold bites.
  if (acceleration != engine::Vec2{0, 0} || !grounded) {
    is_cold_damage_enabled = false;
    enable_cold_damage_t = apply_cold_damage_t = 0;
  } else if (is_cold_damage_enabled) {
    if (apply_cold_damage_t >= 1)
      take_cold_damage();
    else
      apply_cold_damage_t += dt;
  } else if (enable_cold_damage_t >= time_to_enable_cold_damage) {
    // The first bite comes as soon as the grace period ends; later ones wait for
    // apply_cold_damage_t to reach 1.
    take_cold_damage();
    is_cold_damage_enabled = true;
  } else {
    enable_cold_damage_t += dt;
  }
}

void Player::take_cold_damage() {
  // Returning here leaves the timer full, so the bite is tried again on the next call instead of a
  // second later.
  if (health <= min_hp_to_cold_damage || condition_active(INVINCIBLE)) return;
  // Takes a share of maximum health and stops at the floor, so cold alone cannot kill. It bypasses
  // take_damage, so defence does not apply and the room still counts as unhurt.
  health = std::max(min_hp_to_cold_damage, health - max_health() * cold_damage_per_second);
  apply_cold_damage_t = 0;
  update_health_bar();
}

// The table holds running totals, and the cost of a level is the difference between neighbours.
// With 10, 25, 45 the costs are 10, 15 and 20, and 20 again from then on.
int32_t Player::get_xp_needed_to_level_up(int32_t current_level) const {
  const std::vector<int>& table = GI::config.xp_to_level_up_in_run;
  if (table.empty()) return 1;  // never divide by an empty table
  auto step = [&table](size_t i) {
    int64_t s = i == 0 ? int64_t{table[0]} : int64_t{table[i]} - int64_t{table[i - 1]};
    // A falling table gives a negative difference, clamped to 0 so that the searches below pass
    // over it.
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, std::numeric_limits<int32_t>::max()));
  };
  // Past the end of the table the last step repeats, so a long run keeps levelling.
  const size_t last = table.size() - 1;
  const size_t at = current_level <= 0 ? 0 : std::min(static_cast<size_t>(current_level), last);
  // A step that does not rise would level up for nothing: the last valid step stands in for it,
  // or the first one after it when the table starts with such a step.
  for (size_t i = at + 1; i-- > 0;)
    if (int32_t s = step(i); s > 0) return s;
  for (size_t i = at + 1; i <= last; ++i)
    if (int32_t s = step(i); s > 0) return s;
  // The result is at least 1 on every path, which is what lets the callers' subtracting loops end.
  return 1;
}

// Works on copies, so run_level and xp_earned_this_zone stay as they are until the levels are
// granted. With costs 10, 15, 20 and 30 pending from level 0, it reaches level 2 with 5 left: two
// fills, then a bar at 0.25.
void Player::calculate_total_xp_this_zone() {
  int32_t level = run_level;
  int32_t pending = xp_earned_this_zone;
  while (pending >= get_xp_needed_to_level_up(level)) {
    pending -= get_xp_needed_to_level_up(level);
    ++level;
  }
  xp_not_leveled_up = pending;
  // The bar fills once per level-up, each fill granting it, then stops at what is left over.
  int32_t need = get_xp_needed_to_level_up(level);
  engine::Bound<RunHud>::get().play_xp_gain(level - run_level,
                                            need > 0 ? static_cast<float>(pending) / static_cast<float>(need) : 0.f);
}

// Grants the levels for real and spends xp_earned_this_zone, so a repeated call finds only the
// remainder and grants nothing. Several levels gained together open the offers once, with their
// count.
void Player::calculate_xp_gain_and_maybe_level_up() {
  int32_t gained = 0;
  while (xp_earned_this_zone >= get_xp_needed_to_level_up(run_level)) {
    xp_earned_this_zone -= get_xp_needed_to_level_up(run_level);
    ++run_level;
    ++gained;
  }
  if (gained > 0) {
    Audio::Play("level_up");
    engine::Log::infof("Player: {} level-up(s), run level {}", gained, run_level);
    engine::Bound<OfferScreens>::get().open_level_ups(gained);
  }
}

void Player::gain_all_xp_animation_immediately() { engine::Bound<RunHud>::get().finish_xp_gain(); }

void Player::gain_all_gold_animation_immediately() { engine::Bound<RunHud>::get().finish_gold_gain(); }

void Player::update_health_bar() {
  float m = max_health();
  // A maximum of zero shows an empty bar instead of dividing by it, and health above a lowered
  // maximum shows as full.
  engine::Bound<RunHud>::get().show_health(m > 0 ? std::clamp(health / m, 0.f, 1.f) : 0.f);
}

}  // namespace vorlash
