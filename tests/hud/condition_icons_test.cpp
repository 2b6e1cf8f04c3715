// The hero's conditions as icons over its health bar, in a picture of a real room: one icon per
// active condition, stacks counted, the freeze shown as its ice cube instead.
#include <filesystem>

#include "engine/render/sprite_library.hpp"
#include "fx/visual_effects_player.hpp"
#include "player/hero_look.hpp"
#include "tests/hud/played_run_fixture.hpp"

namespace vorlash {
namespace {

class ConditionIconsTest : public PlayedRunTest {};

TEST_F(ConditionIconsTest, EachActiveConditionShowsItsIconOverTheHealthBar) {
  engine::Object* effects = engine::create_object("effects");
  engine::dont_destroy_on_load(effects);
  effects->add_component<VisualEffectsPlayer>();
  start_room("1_1");
  ASSERT_TRUE(tick_until([] { return level_up().is_open(); }, 60));
  ASSERT_TRUE(take_first_option());
  ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c)
    EXPECT_TRUE(engine::SpriteLibrary::shared().contains(condition_icon(c))) << condition_name(c);
  hero().time_to_recover = 0;
  hero().add_condition(SLOW, 30);
  for (int i = 0; i < 3; ++i) hero().add_condition(BURN, 30);
  hero().add_condition(TOXIC, 30);
  hero().add_condition(FROZEN, 30);
  ticks(2);
  auto* icons = engine::World::current().find("condition_icons")->get_component<HeroConditionIconsLook>();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->shown, (1u << SLOW) | (1u << BURN) | (1u << TOXIC)) << "the freeze shows as ice, not an icon";
  EXPECT_EQ(icons->stacks[BURN], 3);
  EXPECT_TRUE(hero().ice_cube) << "the ice encloses the hero";
  std::filesystem::path dir = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng->screenshot((dir / "condition_icons.png").string()));
}

}  // namespace
}  // namespace vorlash
