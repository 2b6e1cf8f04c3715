/*
 * Ages a bone pile in update, which only decides when it goes; the effect is left to on_destroy,
 * so a pile destroyed from elsewhere shows it too, unless a load is running.
 */
#include "enemies/bone_pile.hpp"

#include "enemies/enemy.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

void BonePiles::update() {
  age_ += engine::Time::delta_time();
  if (age_ >= time_to_destroy || GI::level.enemys.empty()) engine::destroy(&object());
}

void BonePiles::on_destroy() {
  // Not while a room is torn down: nothing new may appear in a scene that is going away.
  if (GI::is_loading || GI::loading_count > 0) return;
  show_effect("undead_ressurrection", transform().position() - engine::Vec3{0, 1, 0});
}

void BonesLook::draw(engine::WorldPainter& p) {
  // Offsets and widths below are all multiplied by s, so the drawing scales as a whole about its
  // origin.
  const float s = size_;
  const engine::Color bone = engine::Color::rgb(230, 224, 200), shade = engine::Color::rgb(170, 160, 140);
  p.line({-0.6f * s, 0.08f * s}, {0.5f * s, 0.18f * s}, 0.08f * s, shade);
  p.line({-0.4f * s, 0.22f * s}, {0.6f * s, 0.06f * s}, 0.08f * s, bone);
  p.circle({0.05f * s, 0.3f * s}, 0.2f * s, bone);
  p.circle({-0.02f * s, 0.32f * s}, 0.05f * s, engine::Color::rgb(40, 30, 40));
  p.circle({0.12f * s, 0.32f * s}, 0.05f * s, engine::Color::rgb(40, 30, 40));
}

}  // namespace vorlash
