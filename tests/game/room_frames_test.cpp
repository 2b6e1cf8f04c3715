// What the fight looks like, frame by frame, in the first room of the forest, drawn as the
// screenshot draws it and kept in the build folder's screens/blows. The room's own enemies hurt the
// hero and the hero's own shots kill them, and each blow shows its effect: the hero white in the
// frame of the hit and its red number above it a few frames on, play held and the view shaken; a
// kill's burst in the colours of the kind that died where it died; the hero's death in slow motion
// with a burst in the hero's colours and nothing opened over it for half a second. An enemy or a
// shot beyond the screen's edge has a pointer at that edge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "combat/weapon.hpp"
#include "enemies/bullet_enemy.hpp"
#include "enemies/creature_looks.hpp"
#include "enemies/enemy.hpp"
#include "engine/render/image.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/png_io.hpp"
#include "engine/view/camera.hpp"
#include "fx/damage_text.hpp"
#include "fx/feedback.hpp"
#include "fx/visual_effects_player.hpp"
#include "player/hero_look.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;

Rgba8 rgba(engine::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

bool near(Rgba8 p, Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

class RoomFramesTest : public WorldTest {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    WorldTest::SetUp();
    // What the game's start-up gives a room beyond the fixture's: the effects and the numbers.
    engine::Object* effects = engine::create_object("vfx_player");
    effects->add_component<VisualEffectsPlayer>();
    engine::dont_destroy_on_load(effects);
    register_damage_text_template();
    Feedback::scale = 1;
    dynamic_cast<engine::NullRenderer*>(eng->renderer())->set_output_size({kWidth, kHeight});
    GI::last_unlocked_world = 1;
    resume_or_start_zone(1);
    ASSERT_TRUE(tick_until([] {
      return GI::player && GI::loading_count == 0 && engine::SceneManager::active_scene() == kRunScene &&
             GI::level.enemys.size() >= 2;
    }));
    engine::Time::set_time_scale(1);  // past the starting perk
    // In the open, clear of the on-screen controls by the entry.
    hero().teleport_player({0, 0.2f, 0});
    ticks(30);
    keep = std::filesystem::path(VORLASH_BINARY_DIR) / "screens" / "blows";
    std::filesystem::create_directories(keep);
  }

  Player& hero() { return *Player::current(); }
  Enemy* enemy(size_t i) { return dynamic_cast<Enemy*>(GI::level.enemys.at(i).get()); }

  // The frame as the screenshot draws it, kept under `name`.
  engine::Image frame(const std::string& name) {
    auto path = keep / (name + ".png");
    EXPECT_TRUE(eng->screenshot(path.string()));
    engine::Image image;
    EXPECT_TRUE(engine::read_png(path.string(), image));
    return image;
  }
  Vec2 on_screen(Vec3 world) {
    return engine::Camera::main()->view(1).world_to_screen(world.xy(), {{0, 0}, {kWidth, kHeight}});
  }
  float pixels_per_unit() { return engine::Camera::main()->view(1).pixels_per_unit({{0, 0}, {kWidth, kHeight}}); }
  // Pixels of `image` near `colour` within `radius` units of the world point `at`.
  size_t count_near(const engine::Image& image, Vec3 at, float radius, Rgba8 colour, int tolerance) {
    Vec2 c = on_screen(at);
    float r = radius * pixels_per_unit();
    size_t n = 0;
    for (int y = std::max(0, int(c.y - r)); y < std::min(image.height, int(c.y + r)); ++y)
      for (int x = std::max(0, int(c.x - r)); x < std::min(image.width, int(c.x + r)); ++x)
        n += near(image.pixel(x, y), colour, tolerance);
    return n;
  }
  // Brings enemy `e` onto the hero until its touch lands, then out of the picture's way; false
  // when it did not land within a second.
  bool touched_by(Enemy& e) {
    float before = hero().health;
    int deaths = hero().death_menu_count;
    bool landed = tick_until(
        [&] {
          e.transform().set_position(hero().position() + Vec3{0.2f, 0.5f, 0});
          return hero().health < before || hero().death_menu_count != deaths;
        },
        60);
    e.transform().set_position(hero().position() + Vec3{4, 9, 0});  // in the open sky
    e.transform().snap_interpolation();
    return landed;
  }

  std::filesystem::path keep;
};

TEST_F(RoomFramesTest, AHitFlashesTheHeroWhiteHoldsPlayShakesTheViewAndShowsARedNumber) {
  Enemy* e = enemy(0);
  ASSERT_NE(e, nullptr);
  const Rgba8 white{255, 255, 255, 255}, blue = rgba(kHeroBody);
  const Vec3 chest{0, 0.75f, 0};
  size_t white_before = count_near(frame("hit_before"), hero().position() + chest, 0.5f, white, 12);
  ASSERT_TRUE(touched_by(*e));

  // The frame of the hit: the hero white, play held, the view thrown off its place.
  const Vec3 at = hero().position();
  engine::Image hit = frame("hit_00");
  EXPECT_GT(count_near(hit, at + chest, 0.5f, white, 12), white_before + 150) << "the hero flashes white";
  EXPECT_GT(engine::Time::held_ticks_left(), 0) << "a hit-stop";
  EXPECT_GT(engine::Camera::main()->shake.length(), 0.01f) << "the view shakes";
  const Vec3 enemy_at = e->transform().position();
  ticks(2);
  EXPECT_NEAR((e->transform().position() - enemy_at).length(), 0, 1e-4f) << "nothing moves in the hold";

  // A few frames on: the red number above the hero, the hero knocked a little away from the enemy
  // that touched it (from its right), and blinking through its recovery.
  size_t red = 0, least_blue = SIZE_MAX, most_blue = 0;
  for (int i = 1; i <= 24; ++i) {
    ticks(1);
    engine::Image f = frame(fmt::format("hit_{:02}", i));
    red = std::max(red, count_near(f, hero().position() + Vec3{0, 2, 0}, 1.5f,
                                   rgba(Damage_Text::colour_of(DamageStyle::Hurt)), 10));
    size_t b = count_near(f, hero().position() + chest, 0.6f, blue, 10);
    least_blue = std::min(least_blue, b);
    most_blue = std::max(most_blue, b);
  }
  EXPECT_GT(red, 60u) << "a red number rises from the hero";
  EXPECT_LT(hero().position().x, at.x - 0.15f) << "knocked back, away from the enemy";
  EXPECT_GT(hero().position().x, at.x - 2.f) << "a little";
  EXPECT_LT(least_blue * 2, most_blue) << "the hero blinks through its recovery";
}

TEST_F(RoomFramesTest, WithTheSettingAtNothingABlowNeitherHoldsNorShakesButStillFlashes) {
  Feedback::scale = 0;
  Enemy* e = enemy(0);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(touched_by(*e));
  EXPECT_EQ(engine::Time::held_ticks_left(), 0);
  EXPECT_EQ(engine::Camera::main()->shake.length(), 0);
  EXPECT_GT(hero().hurt_flash(), 0);
  Feedback::scale = 0.5f;  // half: a shorter hold
  ticks(40);
  ASSERT_TRUE(touched_by(*e));
  int half = engine::Time::held_ticks_left();
  EXPECT_GT(half, 0);
  Feedback::scale = 1;
  ticks(40);
  ASSERT_TRUE(touched_by(*e));
  EXPECT_GT(engine::Time::held_ticks_left(), half);
}

TEST_F(RoomFramesTest, AKillBurstsInTheColoursOfTheKindThatDied) {
  hero().conditions[INVINCIBLE] = -1;  // the room's enemies do not end the test first
  // The enemy the hero aims at, one shot from dying: the hero's own volley kills it.
  ASSERT_TRUE(tick_until([&] { return hero().is_aiming() && hero().target_transform; }, 300));
  auto* e = dynamic_cast<Enemy*>(hero().target_transform.get());
  ASSERT_NE(e, nullptr);
  const auto* look = dynamic_cast<const CreatureLook*>(e->m_material);
  ASSERT_NE(look, nullptr);
  const Rgba8 body = rgba(look->definition().body_colour);
  engine::Ref<Enemy> victim(e);
  Vec3 spot{e->picture_bounds().center(), 0};
  e->health = 1;
  ASSERT_TRUE(tick_until(
      [&] {
        if (Enemy* v = victim.get()) spot = Vec3{v->picture_bounds().center(), 0};
        return !victim || victim->is_dead;
      },
      300))
      << "the hero's shots killed it";
  EXPECT_GT(engine::Time::held_ticks_left(), 0) << "a kill holds play a moment";
  size_t burst = 0;
  for (int i = 0; i < 12; ++i) {
    engine::Image f = frame(fmt::format("kill_{:02}", i));
    burst = std::max(burst, count_near(f, spot, 2.f, body, 8));
    ticks(1);
  }
  EXPECT_GT(burst, 40u) << "the burst shows the dead kind's own colour where it died";
}

TEST_F(RoomFramesTest, TheHerosDeathPlaysSlowlyInItsColoursBeforeTheReviveOpens) {
  Enemy* e = enemy(0);
  ASSERT_NE(e, nullptr);
  hero().health = 1;
  const int revives = bound.stops.revives;
  ASSERT_TRUE(touched_by(*e));
  ASSERT_EQ(hero().death_menu_count, 1);
  const Vec3 at = hero().position() + Vec3{0, 0.7f, 0};
  size_t hero_colours = 0;
  int slow = 0;
  for (int i = 0; i < 26; ++i) {
    ticks(1);
    slow += engine::Time::pace() > 0 && engine::Time::pace() < 0.5f;
    engine::Image f = frame(fmt::format("death_{:02}", i));
    hero_colours = std::max(
        hero_colours, count_near(f, at, 2.5f, rgba(kHeroBody), 10) + count_near(f, at, 2.5f, rgba(kHeroSkin), 10));
    EXPECT_EQ(bound.stops.revives, revives) << "nothing opens over the fall, tick " << i;
  }
  EXPECT_GT(slow, 15) << "the fall plays in slow motion";
  EXPECT_GT(hero_colours, 60u) << "a burst in the hero's colours";
  ticks(8);
  EXPECT_EQ(bound.stops.revives, revives + 1) << "the revive is offered once the fall has played";
  engine::Time::set_time_scale(1);
}

TEST_F(RoomFramesTest, EnemiesAndShotsBeyondTheEdgeArePointedAtWhereTheyAre) {
  hero().conditions[INVINCIBLE] = -1;
  Enemy* e = enemy(0);
  ASSERT_NE(e, nullptr);
  const Rgba8 pointer_red{235, 60, 50, 255};
  // Pointer pixels in the strip along the left or the right edge of the frame.
  auto along_edge = [&](const engine::Image& f, bool right, Rgba8 colour) {
    size_t n = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = right ? f.width - 70 : 0; x < (right ? f.width : 70); ++x) n += near(f.pixel(x, y), colour, 12);
    return n;
  };
  // The others in view, where they have no pointer.
  auto others_in_view = [&](const Unit* except) {
    for (auto& u : GI::level.enemys)
      if (u && u.get() != except) u->transform().set_position(hero().position() + Vec3{2, 4, 0});
  };
  for (bool right : {true, false}) {
    engine::Rect view = engine::Camera::main()->view(1).view_rect({kWidth, kHeight});
    Vec3 beyond{right ? view.max.x + 4 : view.min.x - 4, hero().position().y + 2, 0};
    e->transform().set_position(beyond);
    others_in_view(e);
    ticks(1);
    e->transform().set_position(beyond);
    others_in_view(e);
    engine::Image f = frame(right ? "pointer_right" : "pointer_left");
    EXPECT_GT(along_edge(f, right, pointer_red), along_edge(f, !right, pointer_red) + 100)
        << (right ? "right" : "left") << ": a red pointer at the edge the enemy is beyond";
  }
  // A shot of the room's enemies, just beyond the right edge.
  BulletEnemy* shot = nullptr;
  ASSERT_TRUE(tick_until(
      [&] {
        engine::World::current().for_each_component<BulletEnemy>([&](BulletEnemy& b) {
          if (!b.in_pool && !shot) shot = &b;
        });
        return shot != nullptr;
      },
      600));
  others_in_view(nullptr);
  engine::Rect view = engine::Camera::main()->view(1).view_rect({kWidth, kHeight});
  const Rgba8 core = rgba(shot->object().get_component<BulletEnemyLook>()->core());
  Vec3 beyond{view.max.x + 2, hero().position().y + 1, 0};
  shot->transform().set_position(beyond);
  engine::Image f = frame("pointer_shot");
  EXPECT_GT(along_edge(f, true, core), 20u) << "a small pointer in the shot's colour";
}

}  // namespace
}  // namespace vorlash
