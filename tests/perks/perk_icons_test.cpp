// Every perk's and power's icon is drawn (no placeholder) and keeps to the box it is drawn in: the
// chosen-perk popup, the pause screen and the power bar draw icons without a mask, so a figure
// that strays shows across the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/perk_catalogue.hpp"
#include "engine/render/sprite_library.hpp"
#include "tests/render/offscreen.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/hud/power_icons.hpp"

namespace {

TEST(PerkIcons, EveryPerkAndPowerIconIsDrawnInsideItsBox) {
  vorlash::register_perk_icons();
  vorlash::register_power_icons();
  std::vector<std::string> names;
  for (int32_t u = 0; u < vorlash::Upgrade::COUNT; ++u) names.emplace_back(vorlash::upgrade_name(u));
  for (const char* power : {"FROST_NOVA", "ARMAGEDDON", "INVINCIBILITY"}) names.emplace_back(power);
  auto renderer = engine::SdlRenderer::create_offscreen(360, 360);
  ASSERT_NE(renderer, nullptr);
  const engine::Color ground = engine::Color::rgb(10, 200, 20);
  const engine::Rect box{{120, 120}, {240, 240}};
  constexpr int kMargin = 2;  // edge smoothing may touch the pixel beside the box
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine::SpriteLibrary::shared().contains(name));
    engine::Image img = render_test::draw_frame(
        *renderer, ground, [&](engine::Renderer& r) { engine::SpriteLibrary::shared().draw(name, r, box); });
    int strays = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        bool near_box =
            x >= box.min.x - kMargin && x < box.max.x + kMargin && y >= box.min.y - kMargin && y < box.max.y + kMargin;
        if (near_box || render_test::color_near(img.pixel(x, y), ground, 8)) continue;
        if (strays++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    EXPECT_EQ(strays, 0) << "pixels drawn outside the box, the first at " << first_x << "," << first_y;
  }
}

}  // namespace
