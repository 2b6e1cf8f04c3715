#pragma once
// The campaign map: a strip of world thumbnails that a drag throws and a spring settles on the
// nearest world the player has reached, and the five zone buttons of the world in view. Choosing a
// zone sets where the next run starts. The arrow keys on the strip, the d-pad there and the
// shoulders anywhere move it one world at a time.
//
// Positions are map units: world w rests at -200 w. The spring's pull is added once per frame, as
// the strip's feel was tuned that way at the game's fixed tick.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widget.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

class CampaignScreen : public MenuScreen {
 public:
  static constexpr float kWorldSpacing = 200;
  static inline const std::array<std::string, 4> world_names = {"[world_1]", "[world_2]", "[world_3]", "[world_4]"};

  std::vector<engine::Ref<engine::ui::RectTransform>> thumbnails;
  std::vector<engine::Ref<engine::ui::Image>> thumbnails_images;
  hud::ShadowText title;
  std::array<engine::Ref<engine::ui::Image>, 5> zones{};
  float map_dp = 0;
  float map_p = 0;
  int32_t old_world_index = 0;
  std::string zone_cleared = kZoneCleared, zone_selected = kZoneSelected, zone_to_play = kZoneToPlay,
              zone_locked = kZoneLocked;
  int32_t worlds_count = 4;
  // The strip's own button, which the arrow keys move while it has the focus.
  engine::Ref<engine::ui::Button> strip_button;

  // "2 - STARDUST GRAVEYARD" for index 2 (world numbers count from 1).
  static std::string GetWorldName(int index);

  void update_menu() override;
  void show() override { show_immediately(); }
  void hide() override { object().set_active(false); }
  void drag_maps(float diff_x, float diff_y);
  void choose_zone(int zone);
  // One world to the left (-1) or the right (+1), within the worlds reached.
  void step_world(int direction);
  // The world index in view for the strip's position (0 for the first world).
  int32_t world_in_view() const;
  static int32_t furthest_world();  // V: the furthest world reached, from 0

  void update() override;

 private:
  void lay_out_thumbnails();
  std::array<size_t, 8> drawn_order_{};  // thumbnails from the farthest out to the middle one
  // Each world's title, made when the screen is shown: the strip names worlds as it moves without
  // building strings.
  std::array<std::string, 4> titles_{};
  void show_title(int32_t world);
};

// The drag receiver over the strip: feeds each step of a held pointer to drag_maps.
class MapDrag : public engine::ui::Widget {
 public:
  engine::Ref<CampaignScreen> campaign_screen;
  engine::Vec2 last_pos{};

  bool handles_pointer() const override { return true; }
  void on_pointer_down(const engine::ui::PointerData& data) override {
    last_pos = data.position;
    travelled_ = 0;
  }
  void on_pointer_drag(const engine::ui::PointerData& data) override;
  // The press since it went down moved the strip no further than a tap would.
  bool was_tap() const { return travelled_ < 24; }

 private:
  float travelled_ = 0;
};

class MainMenu;
// Builds the screen under `parent` (hidden).
CampaignScreen* build_campaign_screen(engine::Transform* parent, MainMenu& menu);

}  // namespace vorlash
