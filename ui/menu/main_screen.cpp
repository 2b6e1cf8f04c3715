/*
 * Shows the player's level and experience, the zone the next run starts in and the buttons to the
 * other screens. update_menu fills it all from GI. After a run, ProcessExpBarAnimation starts
 * AnimateExpBar, which counts GI::TemporaryXP and GI::TemporaryLevel up to the real total and
 * opens the new-level panel at each threshold. While that goes on, GI::WaitingForLevelUpEnd makes
 * update_menu show the temporary values, so the two do not fight over the bar. build_main_screen
 * lays out the objects and connects the buttons to the menu.
 */
#include "ui/menu/main_screen.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/animation_tween.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/reward_menu.hpp"
#include "ui/menu/talents_screen.hpp"

namespace vorlash {
namespace {

bool active(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.get();
  return o && o->active_self();
}

void set_active(const engine::ObjectRef& ref, bool on) {
  if (engine::Object* o = ref.get()) o->set_active(on);
}

void set_sprite(const engine::Ref<engine::ui::Image>& image, const std::string& sprite) {
  if (engine::ui::Image* i = image.get()) i->sprite = sprite;
}

// Written every frame of a bar animation: formatted into fixed room, never the heap.
void write_ratio(const hud::ShadowText& label, int64_t a, int64_t b) {
  // Room for two 64-bit numbers of up to 20 characters each and the slash.
  char buffer[48];
  auto end = fmt::format_to_n(buffer, sizeof buffer, "{}/{}", a, b).out;
  label.set({buffer, static_cast<size_t>(end - buffer)});
}

void write_number(const hud::ShadowText& label, int64_t n) {
  char buffer[24];
  auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", n).out;
  label.set({buffer, static_cast<size_t>(end - buffer)});
}

}  // namespace

// Also the highest level there is: a level equal to this has passed the last threshold.
int32_t xp_table_levels() { return static_cast<int32_t>(GI::config.xp_to_level_up.size()); }

// The total experience at which `level` is completed, counted from zero experience and not from
// the level before. Levels past the table give its last entry; a negative level or an empty table
// gives 0.
int32_t xp_threshold(int32_t level) {
  const auto& table = GI::config.xp_to_level_up;
  if (level < 0 || table.empty()) return 0;
  return table[static_cast<size_t>(std::min(level, xp_table_levels() - 1))];
}

// With thresholds 100 and 250, 99 points are level 0, 100 are level 1 and 250 are level 2, the end
// of the table. The bound on the level is needed because xp_threshold repeats the last entry, so
// the loop would otherwise never stop for a total above it.
int32_t level_of_xp(int64_t xp) {
  int32_t level = 0;
  while (level < xp_table_levels() && xp >= xp_threshold(level)) ++level;
  return level;
}

void MainScreen::show_bar(int64_t gained, int64_t needed) {
  write_ratio(xp, gained, needed);
  // A span of zero or less shows a full bar instead of dividing by it.
  if (engine::ui::Slider* bar = xp_bar.get()) bar->set_value(needed > 0 ? static_cast<float>(gained) / needed : 1.f);
}

// Past the table's last threshold there is no next level: the bar stays full and says so.
void MainScreen::show_full_bar() {
  xp.set(I18N::get_localized_string("[xp_max]"));
  if (engine::ui::Slider* bar = xp_bar.get()) bar->set_value(1);
}

void MainScreen::update_menu() {
  set_active(talent_arrow, TalentsScreen::can_purchase_talent());
  set_active(play_arrow, GI::last_unlocked_world == 1);

  int64_t total = GI::player_xp;
  int32_t at = 0;
  // While the results of a run wait to be closed, the bar shows where it stood before: their stars
  // count it up from there, so it must not show the new total first and then fall back.
  const bool results_pending = GI::WaitingForWellDonePanel && GI::TemporaryXP < static_cast<float>(GI::player_xp);
  if (GI::WaitingForLevelUpEnd || results_pending) {
    at = GI::TemporaryLevel;
    total = static_cast<int64_t>(GI::TemporaryXP);
  } else {
    // The real level is worked out afresh from the total and stored only here, when no animation
    // or waiting result holds the bar back.
    GI::player_level = at = level_of_xp(total);
  }
  write_number(level, at + 1);
  if (at >= xp_table_levels()) {
    show_full_bar();
  } else {
    // The bar covers just the current level: with thresholds 100 and 250, 130 points read 30/150.
    int64_t base = at == 0 ? 0 : xp_threshold(at - 1);
    show_bar(total - base, xp_threshold(at) - base);
  }

  // Index 0 is the tutorial and five zones follow for each world. Index 7 gives a = 6, so zone 2
  // of the second world (w = 1). The tutorial gives a = -1, whose remainder is -1 in C++, so z = 0
  // and w = 0.
  const int32_t a = GI::world_to_play - 1;
  const int32_t z = a % 5 + 1;  // 0 for the tutorial
  const int32_t w = std::clamp(a / 5, 0, kThumbnailWorlds - 1);
  level_name.set(CampaignScreen::GetWorldName(w + 1));
  zone.set(I18N::get_localized_string("[zone]") + std::to_string(z) + "/5");
  set_sprite(thumb, worlds[static_cast<size_t>(w)]);

  // The tutorial lights no zone, and z - 1 would be outside the row.
  if (z != 0) {
    const bool passed = GI::last_unlocked_world > w * 5 + 5;
    // How many zones of this world are cleared, which is also the place of the one to play next.
    // With zone index 7 chosen and 9 unlocked, u is 3, and the row reads cleared, selected,
    // cleared, to play, locked.
    const int32_t u = passed ? 5 : (GI::last_unlocked_world - 1) % 5;
    const int32_t open = std::min(5, u);
    for (int32_t i = 0; i <= z - 2; ++i) set_sprite(zones[static_cast<size_t>(i)], zone_cleared);
    for (int32_t i = z; i <= open - 1; ++i) set_sprite(zones[static_cast<size_t>(i)], zone_cleared);
    for (int32_t i = std::max(open, 0); i <= 4; ++i) set_sprite(zones[static_cast<size_t>(i)], zone_locked);
    // Overwrites the locked picture that the loop above gave this place.
    if (!passed && u >= 0 && u <= 4) set_sprite(zones[static_cast<size_t>(u)], zone_to_play);
    // Written last, so that the chosen zone shows as selected even when it is also the newest one.
    set_sprite(zones[static_cast<size_t>(z - 1)], zone_selected);
  }
  update_all_texts();
}

void MainScreen::hide() {
  // A stopped routine never reaches its closing lines, so its count and the flag are reset here.
  // If the flag stayed set, update_menu would go on showing the temporary level and experience.
  engine::stop_all_routines(this);
  running_ = 0;
  GI::WaitingForLevelUpEnd = false;
  object().set_active(false);
}

void MainScreen::UpdateRewardUI() {
  RewardMenu* row = rewardMenu.get();
  const auto& prizes = GI::config.prizes;
  if (!row || prizes.empty()) return;
  // AnimateExpBar raises the level before calling this, so reaching level 1 reads the first entry.
  // Levels beyond the list repeat its last prize.
  size_t index = static_cast<size_t>(std::clamp(GI::TemporaryLevel - 1, 0, static_cast<int32_t>(prizes.size()) - 1));
  const Level_Up_Prizes& prize = prizes[index];
  // The row is used again for each level, so the icons of the level before must go first.
  row->DisableAllIcons();
  if (prize.hc > 0) row->AddReward(std::to_string(prize.hc), row->hc_sprite);
  if (prize.sc > 0) row->AddReward(std::to_string(prize.sc), row->sc_sprite);
  // -1 stands for no power.
  if (prize.power != -1) row->AddReward(std::to_string(prize.powerUses), std::string(power_name(prize.power)));
  if (prize.lives > 0) row->AddReward(std::to_string(prize.lives), row->live_sprite);
}

void MainScreen::ProcessExpBarAnimation() {
  // Set before the routine starts, so that an update_menu call in between already keeps to the
  // temporary values.
  GI::WaitingForLevelUpEnd = true;
  AnimatingExpBar = engine::start_routine(this, AnimateExpBar());
}

// The new-level panel counts as well, so the animation pauses itself at each level until the
// player closes it.
bool MainScreen::bar_waits() const {
  const NewLevelScreen* screen = NewLevel.get();
  return (screen && screen->object().active_self()) || active(WellDone) || active(WellDone_tutorial);
}

// Several of these can run at once, one for each star that arrived. They share the temporary
// values in GI, and each adds its own part every frame, so more stars fill the bar faster. All of
// them stop once the total is reached.
engine::Routine MainScreen::AnimateExpBar() {
  ++running_;
  ++started_;
  co_await engine::next_frame();
  set_active(ExpBackground, true);
  while (GI::TemporaryXP < static_cast<float>(GI::player_xp)) {
    if (bar_waits()) {
      co_await engine::next_frame();
      continue;
    }
    // Read again on each pass, as another running animation may have raised the level in the
    // meantime.
    const int32_t at = GI::TemporaryLevel;
    if (at >= xp_table_levels()) {
      // Ends the loop for the other running animations too, since they test the same value.
      GI::TemporaryXP = static_cast<float>(GI::player_xp);  // nothing left to fill
      break;
    }
    const int32_t base = at == 0 ? 0 : xp_threshold(at - 1);
    // A level fills in about three seconds; the rate is kept a whole multiple of three points.
    const int32_t per_second = (xp_threshold(at) - base) / 3 * 3;
    GI::TemporaryXP += engine::Time::delta_time() * static_cast<float>(per_second);
    if (GI::TemporaryXP >= static_cast<float>(xp_threshold(at))) {
      if (engine::ui::Slider* bar = xp_bar.get()) bar->set_value(0);
      // One level at most is gained in a pass. Points beyond the threshold stay in TemporaryXP and
      // count toward the next level.
      GI::TemporaryLevel += 1;
      if (GI::TemporaryLevel < xp_table_levels())
        write_ratio(xp, 0, xp_threshold(GI::TemporaryLevel));
      else
        show_full_bar();
      write_number(level, GI::TemporaryLevel + 1);
      if (NewLevelScreen* screen = NewLevel.get()) screen->show();
      UpdateRewardUI();
      engine::Log::infof("AnimateExpBar Level = {}", xp_bar ? xp_bar->value() : 0.f);
    } else {
      const int32_t needed = xp_threshold(at);
      write_ratio(xp, static_cast<int64_t>(GI::TemporaryXP), needed);
      if (engine::ui::Slider* bar = xp_bar.get()) bar->set_value(GI::TemporaryXP / static_cast<float>(needed));
    }
    co_await engine::next_frame();
  }
  if (GI::player_level >= xp_table_levels()) {
    show_full_bar();
  } else {
    write_ratio(xp, GI::player_xp, xp_threshold(GI::player_level));
    if (engine::ui::Slider* bar = xp_bar.get())
      bar->set_value(static_cast<float>(GI::player_xp) / static_cast<float>(xp_threshold(GI::player_level)));
  }
  write_number(level, GI::player_level + 1);
  set_active(ExpBackground, false);
  engine::Log::info("AnimateExpBar ended");
  // From here update_menu works the level out from the real total again.
  GI::WaitingForLevelUpEnd = false;
  --running_;
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// A hint arrow above `at` that bobs down toward the button under it, so it never reaches up into the
// zone row.
engine::Object* hint_arrow(engine::Transform* parent, const std::string& name, Vec2 at) {
  ui::Image* arrow = menu_kit::picture(parent, name, "hint_arrow", {0.5f, 0.5f}, at, {60, 76});
  auto* tween = arrow->object().add_component<AnimationTween>();
  tween->executeOnStart = true;
  tween->loop = true;
  tween->duration = 0.6f;
  tween->updatePosition = true;
  // Only y takes part in the movement; x and z are switched off below. Positions grow downward, so
  // the 20 added here bring the arrow closer to its button.
  tween->position.desiredVector = {at.x, at.y + 20, 0};
  tween->position.xAxisActive = tween->position.zAxisActive = false;
  tween->position.yAxis = engine::Curve::ease_in_out();
  return &arrow->object();
}

ui::Button* menu_button(MainScreen& screen, engine::Transform* t, const char* name, Vec2 at, Vec2 size, Color color,
                        const char* key, float font, std::function<void()> action) {
  ui::Button* b = menu_kit::key_button(screen.texts, t, name, {0.5f, 0.5f}, at, size, color, key, font);
  b->on_click.add(std::move(action));
  return b;
}

}  // namespace

MainScreen* build_main_screen(engine::Transform* parent, MainMenu& menu, engine::ObjectRef& exp_anchor) {
  ui::RectTransform* root = ui::create_ui_object("main_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<MainScreen>();
  engine::Transform* t = &root->transform();
  // The buttons keep this reference and not a plain pointer, and look it up at each press. A press
  // after the menu is gone does nothing.
  engine::Ref<MainMenu> owner(&menu);
  auto on_menu = [owner](void (MainMenu::*what)()) {
    return [owner, what] {
      if (MainMenu* m = owner.get()) (m->*what)();
    };
  };
  auto to_screen = [owner](MenuScreenIndex index) {
    return [owner, index] {
      if (MainMenu* m = owner.get()) m->change_to_screen(static_cast<int>(index));
    };
  };

  // The player's card, top left: level, bar and experience.
  ui::RectTransform* card =
      ui::create_ui_object("player_card", t, ui::RectLayout::at({0, 0}, {40, 130}, {640, 190}, {0, 0}));
  hud::panel(card, menu_look::kPanel, 30)->blocks_pointers = false;
  engine::Transform* c = &card->transform();
  ui::RectTransform* badge = ui::create_ui_object("badge", c, ui::RectLayout::at({0, 0.5f}, {105, 0}, {150, 150}));
  ui::Image* ring = hud::panel(badge, menu_look::kXpFill, 75);
  ring->shape = ui::ImageShape::Ellipse;
  ring->blocks_pointers = false;
  menu_kit::key_label(screen->texts, &badge->transform(), "lvl", {0, -34}, menu_look::kSmallType * 0.8f,
                      menu_look::kText, "[lvl]", 150);
  screen->level =
      menu_kit::value_label(&badge->transform(), "level", {0, 14}, menu_look::kTitleType, menu_look::kText, 150);
  ui::RectTransform* glow =
      ui::create_ui_object("ExpBackground", c, ui::RectLayout::at({0, 0.5f}, {420, -20}, {420, 76}));
  hud::panel(glow, menu_look::kXp.with_alpha(0.35f), 38)->blocks_pointers = false;
  // Hidden until AnimateExpBar turns it on, and turned off again when the animation ends.
  glow->object().set_active(false);
  screen->ExpBackground = &glow->object();
  ui::RectTransform* bar = ui::create_ui_object("xp_bar", c, ui::RectLayout::at({0, 0.5f}, {420, -20}, {390, 46}));
  hud::panel(bar, menu_look::kBar, 23)->blocks_pointers = false;
  auto* slider = bar->object().add_component<ui::Slider>();
  // The bar only displays a value; the player cannot drag it.
  slider->interactable = false;
  ui::RectTransform* fill = ui::create_ui_object("fill", &bar->transform(), ui::RectLayout::stretch());
  hud::panel(fill, menu_look::kXpFill, 23)->blocks_pointers = false;
  slider->fill_rect = fill;
  screen->xp_bar = slider;
  // Handed back to the caller as the anchor for the experience stars, which fly to the origin of
  // this object.
  exp_anchor = &bar->object();
  screen->xp = menu_kit::value_label(c, "xp", {100, 48}, menu_look::kSmallType, menu_look::kText, 390);

  // The world the next run starts in, right of the player's card, which takes the top left.
  constexpr float kWorldX = 170;
  ui::RectTransform* world = ui::create_ui_object("world", t, ui::RectLayout::stretch());
  screen->world_block = &world->object();
  engine::Transform* wt = &world->transform();
  screen->level_name = hud::heading(
      menu_kit::value_label(wt, "level_name", {kWorldX, -365}, menu_look::kHeadType, menu_look::kTitle, 1000));
  ui::Image* thumb = menu_kit::picture(wt, "thumb", world_thumbnail(0), {0.5f, 0.5f}, {kWorldX, -115}, {620, 390});
  screen->thumb = thumb;
  for (int w = 0; w < kThumbnailWorlds; ++w) screen->worlds[static_cast<size_t>(w)] = world_thumbnail(w);
  screen->zone = menu_kit::value_label(wt, "zone", {kWorldX, 125}, menu_look::kBodyType, menu_look::kText, 600);
  // Centred on the thumbnail at steps of 120, so the middles lie at -70, 50, 170, 290 and 410. The
  // zones start out locked, and update_menu gives them their real pictures.
  for (int i = 0; i < 5; ++i)
    screen->zones[static_cast<size_t>(i)] =
        menu_kit::picture(wt, "zone_" + std::to_string(i + 1), kZoneLocked, {0.5f, 0.5f},
                          {kWorldX + (static_cast<float>(i) - 2) * 120, 210}, {96, 96});

  // The way on: talents, the map, play, the shop.
  ui::RectTransform* actions = ui::create_ui_object("actions", t, ui::RectLayout::stretch());
  screen->actions_block = &actions->object();
  engine::Transform* at = &actions->transform();
  menu_button(*screen, at, "talents_button", {-585, 420}, {300, 110}, menu_look::kButton, "[btn_talents]", 44,
              to_screen(MenuScreenIndex::talents));
  ui::Button* map = menu_button(*screen, at, "map_button", {-235, 420}, {300, 110}, menu_look::kButton, "[zones]", 44,
                                to_screen(MenuScreenIndex::campaign));
  menu.map_button = map;
  ui::Button* play = menu_button(*screen, at, "play_button", {175, 420}, {440, 150}, menu_look::kPlayButton,
                                 "[btn_play]", 72, on_menu(&MainMenu::play_game));
  menu_kit::focus_when_shown(root->object(), play);
  menu_button(*screen, at, "shop_button", {585, 420}, {300, 110}, menu_look::kWarmButton, "[btn_shop]", 44,
              to_screen(MenuScreenIndex::shop));
  screen->talent_arrow = hint_arrow(at, "talent_arrow", {-585, 298});
  screen->play_arrow = hint_arrow(at, "play_arrow", {175, 298});

  // The screen and the menu refer to the same panel. When going back closes it through the menu,
  // bar_waits sees it closed and the experience bar moves on.
  NewLevelScreen* new_level = build_new_level_screen(t);
  screen->NewLevel = new_level;
  screen->rewardMenu = new_level->rewards;
  menu.NewLevel = new_level;
  return screen;
}

}  // namespace vorlash
