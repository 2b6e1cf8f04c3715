#include "ui/hud/hud.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "combat/perk_catalogue.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_shapes.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "player/player.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/zone_title.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {

using engine::Time;

// --- ShadowedText ---

void ShadowedText::set(std::string_view value) {
  if (text) text->set_text(value);
  if (shadow) shadow->set_text(value);
}

void ShadowedText::set_number(int64_t value) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  set({digits, static_cast<size_t>(end - digits)});
}

void ShadowedText::set_active(bool active) {
  if (text) text->object().set_active(active);
  if (shadow) shadow->object().set_active(active);
}

// --- HealthBar ---

void HealthBar::set_value(float new_value) {
  value = std::isfinite(new_value) ? engine::clamp01(new_value) : value;
  if (value > old_value) old_value = value;  // a heal lifts the band at once
}

void HealthBar::update() {
  if (value < old_value) {
    old_value -= Time::delta_time() * (old_value - value) * 2;
    old_value = std::max(old_value, value);
  }
}

namespace {

// The ring's part from x `from` to `to`, in the colour it has over what lies inside it there.
void ring_part(engine::Renderer& r, const engine::Rect& box, const engine::ui::BoxPath& outer,
               const engine::ui::BoxPath& inner, float from, float to, engine::Color color) {
  from = std::max(from, box.min.x);
  to = std::min(to, box.max.x);
  if (!(to > from)) return;
  bool whole = from <= box.min.x && to >= box.max.x;
  // Past the bar's own edges the clip stays clear of it, so it cuts only across the ring.
  float left = from <= box.min.x ? from - 2 : from, right = to >= box.max.x ? to + 2 : to;
  if (!whole) r.push_clip({{left, box.min.y - 2}, {right, box.max.y + 2}});
  engine::ui::fill_ring(r, outer, inner, color);
  if (!whole) r.pop_clip();
}

// The inside of the bar from its left end to `to`, rounded there; shown from `from` on.
void inside_part(engine::Renderer& r, const engine::Rect& in, float radius, int steps, float from, float to,
                 engine::Color color) {
  to = std::min(to, in.max.x);
  if (!(to > in.min.x) || !(to > from)) return;
  bool clip = from > in.min.x;
  if (clip) r.push_clip({{from, in.min.y - 2}, {in.max.x + 2, in.max.y + 2}});
  engine::ui::fill_path(r, engine::ui::box_path({in.min, {to, in.max.y}}, radius, steps), color);
  if (clip) r.pop_clip();
}

}  // namespace

void HealthBar::draw(engine::Renderer& r, const engine::ui::DrawArea& area) {
  using engine::ui::over;
  engine::Rect box = area.pixels;
  float w = box.size().x, h = box.size().y;
  if (!(w > 0 && h > 0)) return;
  float line = std::max(1.f, area.pixel_scale.x * 3);
  float radius = std::min(h * 0.3f, std::min(w, h) * 0.5f);
  float t = std::min(line, std::min(w, h) * 0.5f);
  float inner_radius = std::max(radius - t, 0.f);
  int corner = engine::ui::corner_steps(radius);
  engine::Rect in{{box.min.x + t, box.min.y + t}, {box.max.x - t, box.max.y - t}};
  float x_fill = box.min.x + w * engine::clamp01(value);
  float x_band = std::max(x_fill, box.min.x + w * engine::clamp01(old_value));
  // The band only nears the fill, never reaches it; under half a pixel it shows nothing.
  if (x_band - x_fill < 0.5f) x_band = x_fill;
  // Inside the ring: the back, the band over the start of it and the fill over the start of the
  // band, each laid only as far under the next as that one's rounded end needs. Fill and band are
  // opaque, so nothing shows twice.
  if (x_band < in.max.x) inside_part(r, in, inner_radius, corner, x_band - inner_radius, in.max.x, back);
  if (x_band > x_fill && x_fill < in.max.x)
    inside_part(r, in, inner_radius, corner, x_fill - inner_radius, x_band, band);
  inside_part(r, in, inner_radius, corner, in.min.x, x_fill, fill);
  // Segment marks, one per 100 health; none when they would crowd into a smear. Over a flat part of
  // the fill or band a mark is the opaque colour it blends to there.
  const engine::Color mark = engine::Color::rgb(20, 20, 30, 200);
  int marks = static_cast<int>(std::floor(steps));
  if (marks >= 2 && w / static_cast<float>(marks) >= 6) {
    float step = w / steps;
    for (int i = 1; i < marks + 1; ++i) {
      float x = box.min.x + step * static_cast<float>(i);
      if (x >= box.max.x - 1) break;
      engine::Color c = mark;
      if (x + line <= x_fill - inner_radius)
        c = over(mark, fill);
      else if (x - line >= x_fill && x + line <= x_band - inner_radius)
        c = over(mark, band);
      r.draw_line({x, box.min.y + 2}, {x, box.max.y - 2}, c, line);
    }
  }
  // The ring beside the inside, in the colour it used to blend to over each part.
  engine::ui::BoxPath outer = engine::ui::box_path(box, radius, corner);
  engine::ui::BoxPath inner = engine::ui::box_path(in, inner_radius, corner);
  const engine::Color edge = engine::Color::rgb(255, 255, 255, 200);
  ring_part(r, box, outer, inner, box.min.x, x_fill, over(edge, fill));
  ring_part(r, box, outer, inner, x_fill, x_band, over(edge, band));
  ring_part(r, box, outer, inner, x_band, box.max.x, over(edge, back));
}

// --- HUD ---

void HUD::start() {
  write_level();
  refresh_room_labels();
  refresh_health();
  Player* hero = Player::current();
  set_gold(hero ? hero->sc : 0);  // the gold of this run; the bank is the menu's
  if (PopupSelectedPerk) PopupSelectedPerk->set_active(false);
}

void HUD::set_experience(float value) {
  write_level();
  if (xp_bar) xp_bar->set_value(value);
}

void HUD::write_level() {
  Hero* hero = GI::player.get();
  int32_t level = hero ? hero->run_level + 1 : 1;
  if (level == last_level_written_) return;
  last_level_written_ = level;
  if (level_prefix_.empty()) level_prefix_ = I18N::get_localized_string("[lvl]");
  char line[64];
  const size_t prefix = std::min(level_prefix_.size(), sizeof line - 12);
  std::copy_n(level_prefix_.data(), prefix, line);
  auto [end, ec] = std::to_chars(line + prefix, line + sizeof line, level);
  (void)ec;
  run_level.set({line, static_cast<size_t>(end - line)});
}

void HUD::set_gold(int32_t value) {
  shown_gold_ = value;
  gold_target_ = value;
  gold.set_number(value);
}

void HUD::play_xp_gain_animation(int32_t level_up_times, float new_xp_value) {
  xp_levels_left_ = std::max(level_up_times, 0);
  xp_target_ = std::isfinite(new_xp_value) ? engine::clamp01(new_xp_value) : 0;
  xp_current_ = xp_bar ? xp_bar->value() : 0;
  xp_animating_ = true;
}

void HUD::gain_all_xp_immediately(float new_xp_value) {
  // The levels the animation had still to fill are gained now.
  if (xp_levels_left_ > 0)
    if (Hero* hero = GI::player.get()) hero->calculate_xp_gain_and_maybe_level_up();
  xp_levels_left_ = 0;
  xp_animating_ = false;
  xp_target_ = std::isfinite(new_xp_value) ? engine::clamp01(new_xp_value) : 0;
  xp_current_ = xp_target_;
  last_level_written_ = -1;
  set_experience(xp_target_);
}

void HUD::step_xp(float dt) {
  if (!xp_bar || !xp_animating_) return;
  float lo = xp_bar->min_value, hi = xp_bar->max_value;
  if (dt <= 0) return;
  if (xp_levels_left_ > 0) {
    if (xp_current_ < hi) {
      xp_current_ = xp_bar->value() + dt * exp_animation_speed;
      xp_bar->set_value(std::lerp(lo, hi, engine::clamp01(xp_current_)));
      return;
    }
    // Full: the level is gained, the bar starts again.
    --xp_levels_left_;
    if (Hero* hero = GI::player.get()) hero->calculate_xp_gain_and_maybe_level_up();
    xp_bar->set_value(lo);
    xp_current_ = lo;
    last_level_written_ = -1;
    write_level();
    return;
  }
  if (xp_current_ < xp_target_) {
    xp_current_ += dt * exp_animation_speed;
    xp_bar->set_value(std::lerp(lo, hi, std::clamp(xp_current_, lo, xp_target_)));
    return;
  }
  xp_animating_ = false;
}

void HUD::play_gold_gain_animation(int32_t total_gold_earned) {
  gold_target_ = total_gold_earned;
  gold_wait_ = 0;
}

void HUD::gain_all_gold_immediately(int32_t total_gold_earned) { set_gold(total_gold_earned); }

void HUD::step_gold(float dt) {
  if (shown_gold_ >= gold_target_) return;
  if (gold_update_speed <= 0) {
    set_gold(gold_target_);
    return;
  }
  gold_wait_ -= dt;
  bool changed = false;
  // A long frame pays several units at once but never more than the target.
  while (gold_wait_ <= 0 && shown_gold_ < gold_target_) {
    ++shown_gold_;
    gold_wait_ += gold_update_speed;
    changed = true;
  }
  if (changed) gold.set_number(shown_gold_);
}

void HUD::StartAnimationSelectedPerk(int32_t perkIndex) {
  if (!Upgrade_System::row(perkIndex)) return;
  SelectedPerkTitle.set(I18N::get_localized_string(Upgrade_System::name(perkIndex)));
  SelectedPerkDescription.set(I18N::get_localized_string(Upgrade_System::hint(perkIndex)));
  if (SelectedPerkImage) {
    std::string_view name = upgrade_name(perkIndex);
    SelectedPerkImage->sprite.assign(name.data(), name.size());
  }
  if (PopupSelectedPerk) PopupSelectedPerk->set_active(true);
  popup_left_ = kPopupSeconds;
}

bool HUD::popup_shown() const { return PopupSelectedPerk && PopupSelectedPerk->active_self(); }

void HUD::PauseGame(bool pause) { pause_game(pause); }

bool HUD::is_paused() const { return RunScreens::pause_open(); }

void HUD::refresh_room_labels() {
  // The zone as the pause screen names it; "ROOM 4": the room in play.
  int32_t index = GI::current_world_index;
  zone_label.set(zone_title(index));
  room_label.set(I18N::get_localized_string("[room]") + std::to_string(GI::room_in_play()));
  labelled_room_ = GI::room_in_play();
  labelled_zone_ = index;
}

void HUD::refresh_health() {
  Hero* hero = GI::player.get();
  if (!hero) return;
  float m = hero->max_health();
  if (health_bar) {
    health_bar->set_value(m > 0 ? hero->health / m : 0);
    health_bar->set_steps(m / 100);
  }
  int64_t now = static_cast<int64_t>(std::ceil(std::max(hero->health, 0.f)));
  health_text.set_number(now);
}

void HUD::make_way_for_titles() {
  auto up = [](const engine::Ref<LevelUpScreen>& s) { return s && s->screen && s->screen->active_self(); };
  bool hide = up(level_up_screen) || up(merchant_screen);
  if (hide == hidden_for_title_) return;
  hidden_for_title_ = hide;
  // The whole top row steps aside: the screen's title wants the width, and the screen shows what
  // it needs (the crystals) itself.
  if (auto* canvas = object().get_component<engine::ui::Canvas>()) canvas->visible = !hide;
  if (hide && PopupSelectedPerk) PopupSelectedPerk->set_active(false);
}

void HUD::late_update() { make_way_for_titles(); }

void HUD::update() {
  float dt = Time::delta_time();
  step_xp(dt);
  step_gold(dt);
  write_level();
  // The HUD stays with the hero from room to room, so it follows the next room itself.
  if (GI::room_in_play() != labelled_room_ || GI::current_world_index != labelled_zone_) refresh_room_labels();
  if (popup_left_ > 0) {
    popup_left_ -= Time::unscaled_delta_time();
    if (popup_left_ <= 0 && PopupSelectedPerk) PopupSelectedPerk->set_active(false);
  }
  if (Hero* hero = GI::player.get()) {
    int64_t now = static_cast<int64_t>(std::ceil(std::max(hero->health, 0.f)));
    if (now != shown_health_) {
      shown_health_ = now;
      refresh_health();
    }
  }
}

}  // namespace vorlash
