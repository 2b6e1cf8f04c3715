/*
 * Each update first ends an expired hold and steps the name card, then looks for a new room, adds
 * up its living bosses and moves the bar. The room is recognised by its "level_exit" object: when
 * the stored reference goes empty and loading has finished, the next exit found resets the
 * per-room state. The entrance sets timers that later updates run down on unscaled time, so the
 * card and the hold still end while play is stopped.
 */
#include "ui/hud/boss_bar.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/enemy.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "fx/audio.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/world_services.hpp"
#include "player/camera_follow_player.hpp"
#include "player/player.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

constexpr Vec2 kBarSize{900, 30};
constexpr float kBarY = 204;  // canvas units from the top: below the zone and room labels

// A missing world system counts as nothing left to load, so it doesn't keep the bar away.
bool room_ready() {
  return GI::player && !GI::is_loading && GI::loading_count == 0 &&
         (!GI::world_system || GI::world_system->loading_addressables <= 0);
}

// Searches from the hero's parent, so the camera may sit beside the hero and not under it. Null
// without a hero or a parent, and the entrance then goes on without the camera move.
Camera_FollowPlayer* hero_camera() {
  Player* hero = Player::current();
  engine::Transform* rig = hero ? hero->transform().parent() : nullptr;
  return rig ? rig->object().get_component_in_children<Camera_FollowPlayer>() : nullptr;
}

void set_alpha(const hud::ShadowText& t, float a) {
  if (t.text) t.text->color.a = a;
  if (t.shadow) t.shadow->color.a = a * 0.8f;
}

}  // namespace

// Also sets key_ to the first living boss in list order, so the bar's name passes to the next one
// when that boss dies. Both sums leave out the dead; update() makes up for the lost maximum with
// max_seen_.
bool BossBar::gather(float& health, float& max_health) {
  health = max_health = 0;
  bool any = false;
  for (const engine::Ref<Unit>& u : GI::level.enemys) {
    const auto* e = dynamic_cast<const Enemy*>(u.get());
    if (!e || !e->is_boss || !e->is_alive()) continue;
    if (!any) key_ = e->object().name;
    any = true;
    health += std::max(e->health, 0.f);
    max_health += std::max(e->max_health, 1.f);
  }
  return any;
}

void BossBar::update() {
  const float dt = engine::Time::unscaled_delta_time();
  // Comes before the early return below, or a hold whose boss is gone would never be given back.
  if (hold_.held() && engine::Time::unscaled_time() >= hold_until_) hold_.give_back();
  step_card(dt);

  engine::Object* exit = room_.get();
  if (!exit && room_ready()) {
    // A new room: its entrance has not played yet.
    if (engine::Object* found = engine::World::current().find("level_exit")) {
      room_ = found;
      entrance_done_ = false;
      // A peak kept from the last room would make a new boss look hurt: 500 of 500 health against
      // an old 2000 reads a quarter.
      max_seen_ = 0;
      fraction_ = trail_ = 1;
    }
  }
  float health = 0, max_health = 0;
  bool boss = room_.get() && room_ready() && gather(health, max_health);
  if (bar) bar->set_active(boss);
  if (!boss) return;
  // The entrance is the boss room's; a lesser boss in an ordinary room just has its bar.
  if (!entrance_done_ && !engine::Time::is_paused()) {
    // Set in ordinary rooms too, so the check runs once a room, at the first unpaused update with
    // a living boss.
    entrance_done_ = true;
    if (GI::is_last_level()) start_entrance();
  }

  // Summoned or risen bosses join the bar; it never reads more than full.
  max_seen_ = std::max(max_seen_, max_health);
  // Measured against the highest total seen: with two bosses of 1000, killing one leaves 1000 /
  // 2000, half a bar, where the living maximum alone would jump back to full.
  fraction_ = engine::clamp01(health / std::max(max_seen_, 1.f));
  if (fraction_ > trail_) trail_ = fraction_;
  // Falls at a steady rate and stops at the fill: from 1 to 0.6 takes 0.8 seconds.
  trail_ = std::max(fraction_, trail_ - kTrailSpeed * dt);
  if (fill) fill->fill_amount = fraction_;
  if (trail) trail->fill_amount = trail_;
  if (shown_key_ != key_) {
    shown_key_ = key_;
    name.set(I18N::get_localized_string("[boss_" + key_ + "]"));
  }
}

void BossBar::start_entrance() {
  hold_.take();
  hold_until_ = engine::Time::unscaled_time() + kHoldSeconds;
  // Outlasts the hold by 0.9 seconds, so the card fades out over moving play.
  card_left_ = kCardSeconds;
  card_name.set(I18N::get_localized_string("[boss_" + key_ + "]"));
  card_title.set(I18N::get_localized_string("[boss]"));
  Audio::Play("boss_roar");
  if (Camera_FollowPlayer* camera = hero_camera()) camera->show_arena();
}

void BossBar::step_card(float dt) {
  if (!card) return;
  card_left_ = std::max(0.f, card_left_ - dt);
  card->set_active(card_left_ > 0);
  if (card_left_ <= 0) return;
  // In quickly, held, out slowly.
  float shown = kCardSeconds - card_left_;
  // The smallest of the three wins: half opaque 0.075 seconds in, full from 0.15 to 1.3, half
  // again with 0.25 left.
  float a = std::min({1.f, shown / 0.15f, card_left_ / 0.5f});
  set_alpha(card_name, a);
  set_alpha(card_title, a);
  if (card_band) card_band->color.a = 0.75f * a;
  // Starts at 1.25 times the size and settles to 1 within 0.2 seconds.
  float grow = 1.f + 0.25f * std::max(0.f, 1.f - shown / 0.2f);
  if (card_name.text) card_name.text->transform().set_local_scale({grow, grow, 1});
  if (card_name.shadow) card_name.shadow->transform().set_local_scale({grow, grow, 1});
}

BossBar* build_boss_bar(engine::Transform* rig) {
  engine::Object* o = engine::create_object("boss_bar", rig);
  // Over the HUD, under the screens that stop play.
  o->add_component<ui::Canvas>()->sort_order = 12;
  // Sits on the root, not on the bar or card, so it keeps updating while both are inactive and can
  // show them again.
  auto* boss = o->add_component<BossBar>();
  engine::Transform* root = &o->transform();

  ui::RectTransform* top = ui::create_ui_object("boss_top", root, ui::RectLayout::at({0.5f, 0}, {0, kBarY}, kBarSize));
  boss->bar = &top->object();
  ui::Image* frame = hud::panel(top, Color::rgb(16, 10, 18, 235), 10);
  frame->outline_color = Color::rgb(235, 225, 235);
  frame->outline_thickness = 4;
  frame->blocks_pointers = false;
  auto bar_part = [&](const char* part, Color colour) {
    ui::RectTransform* rt = ui::create_ui_object(part, &top->transform(), ui::RectLayout::stretch(6));
    ui::Image* img = hud::panel(rt, colour, 5);
    img->fill_method = ui::FillMethod::Horizontal;
    img->blocks_pointers = false;
    return img;
  };
  boss->trail = bar_part("boss_trail", Color::rgb(255, 226, 200));
  boss->fill = bar_part("boss_fill", Color::rgb(214, 38, 56));
  boss->name = hud::shadow_label(&top->transform(), "boss_name", {0, -42}, 40, Color::rgb(255, 240, 245), "", 1100);
  for (ui::Text* t : {boss->name.text, boss->name.shadow}) t->text.reserve(64);
  boss->bar->set_active(false);

  ui::RectTransform* card =
      ui::create_ui_object("boss_card", root, ui::RectLayout::at({0.5f, 0.5f}, {0, -120}, {1920, 230}));
  boss->card = &card->object();
  boss->card_band = hud::panel(card, Color::rgb(12, 6, 14, 190));
  boss->card_band->blocks_pointers = false;
  boss->card_title =
      hud::shadow_label(&card->transform(), "boss_card_title", {0, -62}, 42, Color::rgb(255, 96, 96), "", 1400);
  boss->card_name =
      hud::heading(hud::shadow_label(&card->transform(), "boss_card_name", {0, 30}, 104, Color::white(), "", 1800));
  for (ui::Text* t : {boss->card_name.text, boss->card_name.shadow}) t->text.reserve(64);
  boss->card->set_active(false);
  return boss;
}

}  // namespace vorlash
