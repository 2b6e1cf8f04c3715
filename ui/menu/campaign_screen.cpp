/*
 * Runs a strip of world thumbnails that the player drags or steps through, with a row of five
 * zones for the world in view. One offset, map_p, decides which world is in view; dragging sets
 * its speed, and update applies damping and a spring that pulls it to that world's resting place.
 * Crossing into another world changes the title and selects that world's first zone, which sets
 * what will be played. The builder creates the objects and leaves them inactive, and update_menu
 * has to place the strip and fill the title and zones from the saved progress.
 */
#include "ui/menu/campaign_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/gi.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

constexpr float kThumbnailSize = 650;
constexpr float kZoneSize = 100;
constexpr float kSelectedZoneSize = 120;
constexpr float kZoneSpacing = 170;
constexpr float kStripY = -40;
// The strip is laid out in map units and drawn at this size, leaving room for the title and the
// zones above and below it.
constexpr float kStripScale = 0.8f;

// A missing image is skipped, so callers need not check their references.
void set_zone(const engine::Ref<ui::Image>& image, const std::string& sprite, float size) {
  ui::Image* i = image.get();
  if (!i) return;
  i->sprite = sprite;
  if (auto* rt = i->object().get_component<ui::RectTransform>()) rt->size_delta = {size, size};
}

}  // namespace

// index counts from 1. One beyond the list keeps its own number but takes the last name.
// world_names must hold at least one entry.
std::string CampaignScreen::GetWorldName(int index) {
  const size_t entry = static_cast<size_t>(std::clamp(index - 1, 0, static_cast<int>(world_names.size()) - 1));
  return std::to_string(index) + " - " + I18N::get_localized_string(world_names[entry]);
}

// The progress value counts zones across worlds, five to a world: 1 to 5 give world 0, and 6 gives
// world 1.
int32_t CampaignScreen::furthest_world() { return (GI::last_unlocked_world - 1) / 5; }

// The borders lie at -100, -300 and so on: an offset of -99 gives k = -199 and world 0, -100 gives
// k = -200 and world 1, and -300 gives world 2. The test against 200 keeps a strip pulled far to
// the right from giving a negative world, and the limit keeps locked worlds from being chosen.
int32_t CampaignScreen::world_in_view() const {
  const auto k = static_cast<int32_t>(map_p - 100);  // truncates toward zero
  int32_t w = k < 200 ? k / -200 : 0;
  return std::min(w, furthest_world());
}

void CampaignScreen::show_title(int32_t world) {
  if (world >= 0 && static_cast<size_t>(world) < titles_.size())
    title.set(titles_[static_cast<size_t>(world)]);
  else
    title.set(GetWorldName(world + 1));
}

void CampaignScreen::update_menu() {
  // Filled before show_title reads them, so that later title changes need no lookup.
  for (size_t i = 0; i < titles_.size(); ++i) titles_[i] = GetWorldName(static_cast<int>(i) + 1);
  const int32_t w = (GI::world_to_play - 1) / 5;
  // Set to the same world as map_p below. Otherwise the next update would see a change of world
  // and replace the saved zone with the first one.
  old_world_index = w;
  // Must come before choose_zone, which finds its world from this offset. A world_to_play of 8
  // gives world 1 here and zone 2 below.
  map_p = -kWorldSpacing * static_cast<float>(w);
  show_title(w);
  worlds_count = 4;
  for (size_t i = 4; i < thumbnails_images.size(); ++i)
    if (ui::Image* image = thumbnails_images[i].get()) image->object().set_active(false);
  choose_zone((GI::world_to_play - 1) % 5);
  lay_out_thumbnails();
  update_all_texts();
}

// zone counts from 0 within the world in view. With 8 unlocked, world 0 is passed and u is 5, so
// its whole row is open; in world 1, u is 7 % 5 = 2, so zones 0 to 2 can be chosen and 3 and 4 are
// refused.
void CampaignScreen::choose_zone(int zone) {
  const int32_t w = world_in_view();
  const int32_t first = w * 5;
  const int32_t unlocked = GI::last_unlocked_world;
  const bool passed = first + 5 < unlocked;
  const int32_t u = passed ? 5 : (unlocked - 1) % 5;
  if (u < zone) return;  // locked
  GI::world_to_play = first + zone + 1;
  // Later pictures overwrite earlier ones, so the order matters: the locked loop also covers u,
  // which then gets its own picture, and the selected zone goes on last.
  for (const auto& image : zones) set_zone(image, zone_cleared, kZoneSize);
  // A zone index outside the row (the tutorial's -1) has no picture of its own.
  auto picture = [&](int32_t i, const std::string& sprite, float size) {
    if (i >= 0 && i < 5) set_zone(zones[static_cast<size_t>(i)], sprite, size);
  };
  const int32_t open = std::min(5, u);
  for (int32_t i = 0; i <= zone - 1; ++i) picture(i, zone_cleared, kZoneSize);
  for (int32_t i = zone + 1; i <= open - 1; ++i) picture(i, zone_cleared, kZoneSize);
  for (int32_t i = std::max(open, 0); i <= 4; ++i) picture(i, zone_locked, kZoneSize);
  if (!passed) picture(u, zone_to_play, kZoneSize);
  picture(zone, zone_selected, kSelectedZoneSize);
}

// Replaces the speed rather than adding to it. Outside the range the drag is ignored and the
// spring takes over; with only world 0 open the range is -40 to 40.
void CampaignScreen::drag_maps(float diff_x, float /*diff_y*/) {
  const float far_left = -400 * (static_cast<float>(furthest_world()) + 0.1f);
  if (map_p >= far_left && map_p <= 40) map_dp = diff_x * 80;
}

void CampaignScreen::step_world(int direction) {
  // At either end the target equals the world in view, and the strip is left alone.
  const int32_t target = std::clamp(world_in_view() + direction, 0, furthest_world());
  // Just over the halfway line to the next world: the spring carries the rest of the way.
  if (target != world_in_view()) map_p = -kWorldSpacing * static_cast<float>(target) + (direction > 0 ? 99.f : -99.f);
}

void CampaignScreen::update() {
  if (engine::Input::went_down(engine::PadButton::LeftShoulder)) step_world(-1);
  if (engine::Input::went_down(engine::PadButton::RightShoulder)) step_world(1);
  const float dt = engine::Time::delta_time();
  const int32_t w = world_in_view();
  // Choosing zone 0 also rewrites world_to_play, so the play button follows the strip.
  if (w != old_world_index) {
    show_title(w);
    choose_zone(0);
    old_world_index = w;
  }
  const float v = map_dp;
  const float a = -6 * v;
  // The spring pulls toward the resting place of the world in view. From rest, 100 units away and
  // with dt at 0.02, the speed becomes 20 and the strip moves 0.4.
  const float next = v + 0.2f * (-kWorldSpacing * static_cast<float>(w) - map_p) + a * dt;
  map_dp = next;
  const float d = next * dt + 0.5f * a * dt * dt;
  // From 200 on, the strip may only move back to the left; a push further right clears the speed
  // instead.
  if (map_p < 200 || d < 0)
    map_p += d;
  else
    map_dp = 0;
  lay_out_thumbnails();
}

// Places, sizes and fades the thumbnails from map_p, then orders them by distance from the middle.
void CampaignScreen::lay_out_thumbnails() {
  const int32_t reached = furthest_world();
  const size_t count =
      std::min({thumbnails.size(), static_cast<size_t>(std::max(worlds_count, 0)), drawn_order_.size()});
  for (size_t i = 0; i < count; ++i) {
    ui::RectTransform* rt = thumbnails[i].get();
    ui::Image* image = i < thumbnails_images.size() ? thumbnails_images[i].get() : nullptr;
    if (!rt) continue;
    const float x = map_p + kWorldSpacing * static_cast<float>(i);
    // e falls from 1 in the middle to 0 at 600 units. At x = -300 it is 0.5, so the outward push
    // is 500 * 0.75 = 375 and the thumbnail lands at -675, half transparent and 650 - 360 = 290
    // wide.
    const float e = 1 - std::fabs(x / 600);
    const float s = x > 0 ? 1.f : -1.f;
    rt->set_anchored_position({x + s * 500 * (1 - e * e), 0});
    const float side = std::max(0.f, std::fabs(x * 300) * -0.004f + kThumbnailSize);
    rt->size_delta = {side, side};
    // Worlds not yet reached are drawn dark.
    const float g = static_cast<int32_t>(i) <= reached ? 1.f : 0.125f;
    if (image) image->color = Color{g, g, g, std::clamp(e, 0.f, 1.f)};
  }
  // The thumbnail nearest the middle is drawn last, over its neighbours.
  for (size_t placed = 0; placed < count; ++placed) {
    // Picks the farthest thumbnail not yet placed, so drawn_order_ runs from far to near.
    // Distances of 0, 530 and 800 give the order 2, 1, 0.
    size_t farthest = count;
    float far_x = -1;
    for (size_t i = 0; i < count; ++i) {
      ui::RectTransform* rt = thumbnails[i].get();
      if (!rt) continue;
      float x = std::fabs(rt->anchored_position().x);
      bool already = false;
      for (size_t j = 0; j < placed; ++j) already = already || drawn_order_[j] == i;
      if (!already && x > far_x) {
        far_x = x;
        farthest = i;
      }
    }
    // Nothing was found because the thumbnails left to place are gone.
    if (farthest == count) break;
    drawn_order_[placed] = farthest;
  }
  for (size_t j = 0; j < count; ++j)
    if (ui::RectTransform* rt = thumbnails[drawn_order_[j]].get()) rt->transform().set_as_last_sibling();
}

// travelled_ adds up the path, not the net distance: 30 units out and 30 back count as 60.
// last_pos is updated at the end, so that the next step is measured from this position.
void MapDrag::on_pointer_drag(const ui::PointerData& data) {
  Vec2 step = data.position - last_pos;
  travelled_ += std::fabs(step.x) + std::fabs(step.y);
  if (CampaignScreen* screen = campaign_screen.get()) screen->drag_maps(step.x, step.y);
  last_pos = data.position;
}

CampaignScreen* build_campaign_screen(engine::Transform* parent, MainMenu& menu) {
  ui::RectTransform* root = ui::create_ui_object("campaign_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<CampaignScreen>();
  engine::Transform* t = &root->transform();
  // The callbacks below hold these references instead of raw pointers, and do nothing when the
  // menu or screen is gone.
  engine::Ref<MainMenu> owner(&menu);
  engine::Ref<CampaignScreen> self(screen);

  screen->title = menu_kit::value_label(t, "title", {0, -395}, menu_look::kTitleType, menu_look::kTitle, 1400);

  // The width is divided by the scale so that the strip still spans 1920 units once it is shrunk
  // to 0.8.
  ui::RectTransform* strip =
      ui::create_ui_object("map", t, ui::RectLayout::at({0.5f, 0.5f}, {0, kStripY}, {1920 / kStripScale, 650}));
  strip->transform().set_local_scale({kStripScale, kStripScale, 1});
  auto* drag = strip->object().add_component<MapDrag>();
  drag->campaign_screen = screen;
  for (int i = 0; i < 4; ++i) {
    ui::RectTransform* thumb =
        ui::create_ui_object("thumbnail_" + std::to_string(i + 1), &strip->transform(),
                             ui::RectLayout::at({0.5f, 0.5f}, {}, {kThumbnailSize, kThumbnailSize}));
    auto* image = thumb->object().add_component<ui::Image>();
    image->sprite = world_thumbnail(i);
    image->blocks_pointers = false;
    // Both lists are filled together, because the layout pairs a thumbnail with its image by
    // index.
    screen->thumbnails.emplace_back(thumb);
    screen->thumbnails_images.emplace_back(image);
  }
  // The world in the middle takes the key focus; its arrows move the strip, not the focus. A tap on
  // it plays; a drag that starts on it throws the strip like anywhere else.
  ui::RectTransform* centre = ui::create_ui_object(
      "strip_focus", t,
      ui::RectLayout::at({0.5f, 0.5f}, {0, kStripY}, {kThumbnailSize * kStripScale, kThumbnailSize * kStripScale}));
  // The clear colour keeps the thumbnail underneath visible. This object is not a child of the
  // strip, so its size was multiplied by the strip's scale by hand: 650 * 0.8 = 520.
  auto* centre_image = centre->object().add_component<ui::Image>();
  centre_image->color = Color::clear();
  centre_image->blocks_pointers = false;
  auto* strip_button = centre->object().add_component<ui::Button>();
  auto* centre_drag = centre->object().add_component<MapDrag>();
  centre_drag->campaign_screen = screen;
  engine::Ref<MapDrag> tap(centre_drag);
  // A purely vertical direction returns false and leaves the strip where it is.
  strip_button->on_direction = [self](Vec2 direction) {
    CampaignScreen* s = self.get();
    if (!s || direction.x == 0) return false;
    s->step_world(direction.x > 0 ? 1 : -1);
    return true;
  };
  // The button and the drag handler share one object, so a click has to be told from a drag before
  // it starts the game.
  strip_button->on_click.add([owner, tap] {
    MapDrag* drag = tap.get();
    if (MainMenu* m = owner.get(); m && (!drag || drag->was_tap())) m->play_game();
  });
  screen->strip_button = strip_button;

  for (int i = 0; i < 5; ++i) {
    // Centres the row: the five zones stand at -340, -170, 0, 170 and 340.
    const float x = (static_cast<float>(i) - 2) * kZoneSpacing;
    ui::RectTransform* rt = ui::create_ui_object("zone_" + std::to_string(i + 1), t,
                                                 ui::RectLayout::at({0.5f, 0.5f}, {x, 340}, {kZoneSize, kZoneSize}));
    auto* image = rt->object().add_component<ui::Image>();
    image->sprite = kZoneLocked;
    auto* button = rt->object().add_component<ui::Button>();
    button->target_graphic = image;
    // i is captured by value, so the button keeps its own zone number after the loop has ended.
    button->on_click.add([self, i] {
      if (CampaignScreen* s = self.get()) s->choose_zone(i);
    });
    screen->zones[static_cast<size_t>(i)] = image;
    hud::ShadowText number = menu_kit::value_label(t, "zone_number_" + std::to_string(i + 1), {x, 420},
                                                   menu_look::kSmallType, menu_look::kSoftText, 120);
    number.set(std::to_string(i + 1));
  }
  ui::Button* play = menu_kit::key_button(screen->texts, t, "play_button", {1, 1}, {-260, -100}, {400, 130},
                                          menu_look::kPlayButton, "[btn_play]", 60);
  play->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->play_game();
  });
  ui::Button* back = menu_kit::key_button(screen->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->go_back();
  });
  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
