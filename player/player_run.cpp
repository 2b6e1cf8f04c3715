// Run start, the per-room reset and saving on application events.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "combat/perk_circle.hpp"
#include "combat/weapon.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "fmt/format.h"
#include "fx/audio.hpp"
#include "game/run_damage.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/tutorial_rooms.hpp"
#include "player/camera_follow_player.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"

namespace vorlash {

void Player::run_start() {
  if (started_run_) return;
  started_run_ = true;
  selected_world = (GI::world_to_play - 1) / 5 + 1;
  selected_zone = (GI::world_to_play - 1) % 5 + 1;
  if (GI::world_to_play <= 0) {  // the tutorial is zone 0: keep it world 0, zone 0
    selected_world = 0;
    selected_zone = 0;
  }
  GI::CreateNewGUID();
  AdManager::LoadInterstitial();
  GI::time_the_run_start = static_cast<int32_t>(std::floor(engine::Time::unscaled_time()));
  if (!is_in_tutorial()) {
    Analytics::CollectData(AnalyticDataPackage::run_started, AnalyticData::run_world_zone,
                           fmt::format("{0}_{1}", selected_world, selected_zone));
    GI::frost_nova_used = GI::armageddon_used = GI::invincibility_used = 0;
  }
  RunDamage::reset();
  run_upgrades.fill(0);
  for (int32_t i = 0; i < Upgrade::COUNT; ++i)
    if (GI::upgrades[static_cast<size_t>(i)] > 0) upgrade(i, GI::upgrades[static_cast<size_t>(i)]);

  PersistentRunData& record = GI::persistentRunData;
  if (GI::ux_mode == UX_Mode::NORMAL && record.current_health > 0) {
    health = record.current_health;
    size_t n = std::min(record.run_upgrades.size(), run_upgrades.size());
    std::copy_n(record.run_upgrades.begin(), n, run_upgrades.begin());
    run_level = record.run_level;
    xp = record.xp;
    sc = record.sc;
    xp_not_leveled_up = record.xp_not_leveled_up;
    accumulated_xp = record.accumulated_xp;
    rooms_cleared_without_taking_damage = record.rooms_cleared_without_taking_damage;
    engine::Log::infof("Player: resumed run with {} health", health);
  } else {
    health = max_health();
    record.current_health = health;
  }
  for (int32_t i = 0; i < Upgrade::COUNT; ++i) upgrade(i, granted_at_run_start[static_cast<size_t>(i)]);
  Audio::PlayMusic(Audio::WorldTheme(selected_world));
  update_health_bar();
  gain_all_gold_animation_immediately();  // the HUD shows the run's gold, a resumed run's too
  m_transform = &transform();
}

void Player::reset_player() {
  release_platforms();
  dp = {0, 0};
  ddp = {0, 0};
  p = {0, 0};
  killing_spree_count = 0;
  target_transform = {};
  // A new room starts free of conditions, their ice and colour included.
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c)
    if (conditions[static_cast<size_t>(c)] != 0) end_condition(c);
  // Each room starts unhurt, so a room cleared without a hit counts for the flawless-room perks
  // and the dynamic difficulty (the flag would otherwise stay set from the run's first hit).
  took_damage_this_level = false;
  if (weapon) weapon->clear_pools();
  aiming_ = false;
  reset_mobile_input();
}

void Player::enter_room(engine::Vec3 entry) {
  reset_player();
  // Enough idle bullets for a plain weapon's shots in flight (10 s of life at 0.8 s a volley),
  // made while the room loads rather than mid-fight.
  if (weapon) weapon->prewarm(kPrewarmedBullets);
  teleport_player(on_ground_below(entry));
  teleport_camera();
}

void Player::put_back(engine::Vec3 at) {
  dp = {0, 0};
  ddp = {0, 0};
  p = {0, 0};
  is_jumping = false;
  is_falling = false;
  jump_count = 0;
  jump_buffer_counter = 0;
  teleport_player(on_ground_below(at));
  teleport_camera();
}

engine::Vec3 Player::on_ground_below(engine::Vec3 at) const {
  // Room entries sit a little above the floor; standing there at once spares the hero a slow
  // sink at the resting speed. Further up, the point is in the air on purpose and is kept.
  constexpr float kReach = 0.5f;
  constexpr float kFromAbove = 0.05f;
  auto hit =
      engine::Physics::raycast(at + engine::Vec3{0, kFromAbove, 0}, {0, -1, 0}, kReach + kFromAbove, layer_collision);
  if (!hit || hit->normal.y < 0.7f) return at;
  return {at.x, hit->point.y, at.z};
}

void Player::teleport_camera() {
  engine::Transform* rig = transform().parent();
  Camera_FollowPlayer* follow = rig ? rig->object().get_component_in_children<Camera_FollowPlayer>() : nullptr;
  if (follow)
    follow->follow_player_between_entry_and_exit(true);
  else
    engine::Log::error("No camera follower on the player rig");
}

void Player::save_run_health() {
  // Only a run in progress is written; a finished run has no record health to lower.
  if (GI::persistentRunData.current_health <= 0) return;
  // A dead hero keeps the room's health in the record: the pending death is noted beside the save
  // and offered again when the run resumes, so leaving neither ends the run nor revives for free.
  if (is_alive()) GI::persistentRunData.CopyHealthIfNegativeData();
  save_save();
}

void Player::on_application_pause(bool paused) {
  if (paused) save_run_health();  // the pause screen opens itself on the same event
}

void Player::on_application_focus(bool focused) {
  if (!focused) save_run_health();
}

void Player::on_application_quit() { save_run_health(); }

}  // namespace vorlash
