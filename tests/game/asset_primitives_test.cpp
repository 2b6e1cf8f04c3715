// The world system's asset primitives: ground pieces and walls, platforms, enemies with their
// tuning, hazards, failures, bones, images, prefetch and the loads-in-flight counter.
#include <cmath>

#include "enemies/bone_pile.hpp"
#include "enemies/enemy.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "game/active_level.hpp"
#include "startup_fixture.hpp"

using engine::Object;
using engine::Vec3;
using engine::Vec4;
using vorlash::GI;

namespace {

// Registers a template whose objects carry the address as their name, which is how the tests find
// them later. The address is captured by value because the store keeps the function after this
// call returns.
void register_plain(const std::string& address) {
  engine::AssetStore::instance().register_template(address, [address](Vec3 p, engine::Transform* parent) {
    Object* o = engine::create_object(address, parent);
    o->transform().set_position(p);
    return o;
  });
}

// The same, with an Enemy attached, so the spawning routine has a component to tune. Templates
// made by register_plain lack it and take the hazard path.
void register_enemy(const std::string& address) {
  engine::AssetStore::instance().register_template(address, [address](Vec3 p, engine::Transform* parent) {
    Object* o = engine::create_object(address, parent);
    o->transform().set_position(p);
    o->add_component<vorlash::Enemy>();
    return o;
  });
}

// Position is compared in world space and scale in local space; see expect_piece.
struct Piece {
  Vec3 position;
  Vec3 scale;
};

class AssetPrimitivesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ws = make_host();
    // The ground routine is given only "g" and adds the endings itself, so these four addresses
    // must exist before it runs.
    for (const char* piece : {"g_top", "g_middle", "g_bottom", "g_wall"}) register_plain(piece);
  }
  // Results come in the order the world walks its objects, and tests index into them, so that
  // order is part of what they check.
  std::vector<Object*> objects_named(const std::string& name) {
    std::vector<Object*> out;
    world.for_each_object([&](Object& o) {
      if (o.name == name) out.push_back(&o);
    });
    return out;
  }
  // True before any load has begun, too. The counter must therefore be raised before waiting on
  // this, or the wait ends at once.
  bool idle() const { return ws->loading_addressables == 0; }
  vorlash::WorldSystem* ws = nullptr;
};

void expect_piece(const Object* o, Piece want) {
  Vec3 p = o->transform().position(), s = o->transform().local_scale();
  EXPECT_NEAR(p.x, want.position.x, 1e-5f);
  EXPECT_NEAR(p.y, want.position.y, 1e-5f);
  EXPECT_NEAR(p.z, want.position.z, 1e-5f);
  EXPECT_NEAR(s.x, want.scale.x, 1e-5f);
  EXPECT_NEAR(s.y, want.scale.y, 1e-5f);
  EXPECT_NEAR(s.z, want.scale.z, 1e-5f);
}

TEST_F(AssetPrimitivesTest, GroundHeightsGiveTheirPiecesAndTheOuterBlocksBecomeWallsOnly) {
  // Each entry is centre x, centre y, width and height. The outermost two, at x -20 and 20, become
  // walls; the three between are cut into pieces by height.
  const std::vector<Vec4> grounds = {
      {-20, 5, 2, 30},  // left wall
      {1, 0, 4, 1.2f},  // one top piece, full height
      {20, 5, 2, 30},   // right wall
      {5, 1, 3, 1.8f},  // top and bottom of 0.9
      {9, 2, 6, 4},     // top, middle 2.1, bottom
  };
  ws->increment_loading_addr();
  engine::start_routine(ws, ws->spawn_addressables_for_grounds("g", grounds));
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));

  auto walls = objects_named("g_wall");
  ASSERT_EQ(walls.size(), 2u);
  // The right wall comes out first, though it is listed after the left one.
  expect_piece(walls[0], {{20, 5, 0}, {2, 30, 1}});
  expect_piece(walls[1], {{-20, 5, 0}, {2, 30, 1}});

  // The templates name their objects "g_top" and so on, so finding them as "g" shows that the
  // routine renames blocks while walls keep their own name. Six is one, two and three pieces.
  auto blocks = objects_named("g");
  ASSERT_EQ(blocks.size(), 6u) << "walls must not also be blocks";
  // Each block adds a thousandth of its y plus height to a running depth: -0.0012, then -0.004,
  // then -0.01. Blocks thus never share a z, while the pieces of one block do. Walls stay at 0.
  const float d1 = (0 + 1.2f) * -0.001f;
  const float d2 = d1 + (1 + 1.8f) * -0.001f;
  const float d3 = d2 + (2 + 4) * -0.001f;
  expect_piece(blocks[0], {{1, 0, d1}, {4, 1.2f, 1}});
  // A height of 1.8 is split into halves of 0.9, centred 0.45 above and below the block's y of 1.
  expect_piece(blocks[1], {{5, 1 + 0.45f, d2}, {3, 0.9f, 1}});
  expect_piece(blocks[2], {{5, 1 - 0.45f, d2}, {3, 0.9f, 1}});
  // Height 4 around y 2 spans 0 to 4. The end pieces are 1 high and cover 3 to 4 and 0 to 1; the
  // middle, 2.1 high, covers 0.95 to 3.05 and so overlaps each of them by 0.05.
  expect_piece(blocks[3], {{9, 2 + 1.5f, d3}, {6, 1, 1}});
  expect_piece(blocks[4], {{9, 2, d3}, {6, 2.1f, 1}});
  expect_piece(blocks[5], {{9, 2 - 1.5f, d3}, {6, 1, 1}});
  // One entry for each address, not for each object: eight objects came from four loads.
  EXPECT_EQ(ws->list_loaded_addressables.size(), 4u);
  EXPECT_EQ(ws->max_loading_addressables, 0);
}

TEST_F(AssetPrimitivesTest, AGroundWithoutItsTopPieceEndsAfterLoweringTheCounterOnce) {
  // Removes the pieces registered in SetUp, leaving a set that has its wall but not its top piece.
  engine::AssetStore::instance().clear();
  register_plain("h_wall");
  engine::LogCapture log;
  ws->increment_loading_addr();
  engine::start_routine(ws, ws->spawn_addressables_for_grounds("h", {{1, 0, 2, 1}}));
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));
  // Time for a second, mistaken lowering to show; the wait above stops as soon as the counter
  // first reaches zero.
  ticks(30);
  EXPECT_EQ(ws->loading_addressables, 0);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Addressable operation failed! spawn_addressable(h_top)"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Tried spawning invalid addressable! spawn_addressable(h_top)"));
  // The wall template could have loaded, yet nothing is placed once the top piece has failed.
  EXPECT_TRUE(objects_named("h_wall").empty());
}

TEST_F(AssetPrimitivesTest, ARoomWithoutPlacementsFinishesWithPlatformsAndGrounds) {
  register_plain("g_platform");
  // The room lists are shared through GI, so they are emptied before exact sizes are checked.
  GI::level.clear_room_lists();
  ws->increment_loading_addr();
  // Each platform is x, y and width: the second one stands at (6, 7) with an x scale of 1.5.
  engine::start_routine(ws, ws->spawn_addressables_for_platforms("g_platform", {{2, 3, 4}, {6, 7, 1.5f}}));
  ws->increment_loading_addr();
  // With only two grounds both are outermost, so this room has walls and no blocks.
  engine::start_routine(ws, ws->spawn_addressables_for_grounds("g", {{-10, 0, 2, 20}, {10, 0, 2, 20}}));
  EXPECT_EQ(ws->loading_addressables, 2);
  EXPECT_EQ(ws->max_loading_addressables, 2);
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));
  ASSERT_EQ(GI::level.platforms.size(), 2u);
  Object* second = GI::level.platforms[1].get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "g_platform");
  expect_piece(second, {{6, 7, 0}, {1.5f, 1, 1}});
  EXPECT_EQ(ws->max_loading_addressables, 0);
}

TEST_F(AssetPrimitivesTest, EnemiesGetTheirTuningAndHazardsNone) {
  register_enemy("e_bat");
  register_plain("e_spike");
  GI::level.clear_room_lists();
  engine::LogCapture log;
  // This call raises the counter itself, unlike the ground and platform routines. It counts once
  // per call, not per position: two calls with three positions give 2.
  ws->spawn_addressables_for_enemies_routine("e_bat", {{1, 2}, {3, 4}}, 0.5f, 6, 0);
  ws->spawn_addressables_for_enemies_routine("e_spike", {{5, 0}}, 0, 0, 0);
  EXPECT_EQ(ws->loading_addressables, 2);
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));

  ASSERT_EQ(GI::level.enemys.size(), 2u);
  for (auto& ref : GI::level.enemys) {
    // The list holds units of any kind, so the cast checks that this one is an Enemy.
    auto* bat = dynamic_cast<vorlash::Enemy*>(ref.get());
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->object().name, "e_bat");
    // The built-in e_bat record (hp 400, dmg 50, mult 1) outside a world: difficulty 1.
    EXPECT_FLOAT_EQ(bat->max_health, 400);
    EXPECT_FLOAT_EQ(bat->damage, 50);
    EXPECT_FLOAT_EQ(bat->dp.x, 0.5f);
    EXPECT_FLOAT_EQ(bat->dp.y, 6);
  }
  // Enemies are listed in the order of the positions given.
  expect_piece(&GI::level.enemys[1]->object(), {{3, 4, 0}, {1, 1, 1}});
  ASSERT_EQ(objects_named("e_spike").size(), 1u);
  EXPECT_TRUE(log.contains("Load spike"));
  EXPECT_EQ(ws->list_loaded_addressables.size(), 2u);
}

TEST_F(AssetPrimitivesTest, AFailingEnemyTemplateLowersTheCounterOnceAndPlacesNothing) {
  engine::LogCapture log;
  ws->spawn_addressables_for_enemies_routine("e_missing", {{1, 1}, {2, 2}}, 0, 0, 0.2f);
  EXPECT_EQ(ws->loading_addressables, 1);
  // The lowest value is followed on every tick, because a counter that dipped to -1 and was raised
  // again would look right at the end.
  int lowest = 1;
  for (int i = 0; i < 120; ++i) {
    tick();
    lowest = std::min(lowest, ws->loading_addressables);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(ws->loading_addressables, 0);
  // One message for two positions: the failure is reported for the load, not for each enemy that
  // was wanted.
  EXPECT_EQ(log.count_of("Tried spawning invalid addressable! spawn_addressable(e_missing)"), 1u);
  EXPECT_TRUE(objects_named("e_missing").empty());
  EXPECT_TRUE(GI::level.enemys.empty());
}

// Something still fighting in the room, so bone piles do not crumble at once.
struct StandingUnit : vorlash::Unit {
  void take_damage(float, bool) override {}
  void add_condition(int32_t, float) override {}
  bool is_alive() const override { return true; }
};

TEST_F(AssetPrimitivesTest, SpawnBonesImagesAndPrefetch) {
  register_plain("cheats");
  GI::level.enemys.emplace_back(engine::create_object("fighter")->add_component<StandingUnit>());
  engine::AssetStore::instance().register_template("bones", [](Vec3 p, engine::Transform* parent) {
    Object* o = engine::create_object("bones", parent);
    o->transform().set_position(p);
    o->add_component<vorlash::BonePiles>();
    return o;
  });
  engine::AssetStore::instance().register_sprite("FROST_NOVA");
  Object* ui = engine::create_object("icon");
  auto* image = ui->add_component<engine::ui::Image>();
  // Starts transparent so that the change to white, made once the sprite is in, can be seen.
  image->color = engine::Color::clear();

  ws->start_spawn_addressable_routine("cheats", {1, 2, 3});
  engine::start_routine(ws, ws->spawn_addressables_for_bones("bones", {4, 5, 0}, 0.5f));
  ws->set_addressable_image_start_routine("FROST_NOVA", image);
  ws->prefetch_addr_routine("nowhere");
  EXPECT_EQ(ws->loading_addressables, 3) << "prefetch does not count";
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));
  // The prefetch is not counted, so the wait above does not cover it; these ticks give it time to
  // fail and be listed.
  ticks(10);

  ASSERT_EQ(objects_named("cheats").size(), 1u);
  expect_piece(objects_named("cheats")[0], {{1, 2, 3}, {1, 1, 1}});
  auto bones = objects_named("bones");
  ASSERT_EQ(bones.size(), 1u);
  EXPECT_FLOAT_EQ(bones[0]->get_component<vorlash::BonePiles>()->time_to_destroy, 0.5f);
  EXPECT_EQ(image->sprite, "FROST_NOVA");
  EXPECT_EQ(image->color, engine::Color::white());
  // Bones, the sprite and the failed prefetch; never the cheats panel.
  EXPECT_EQ(ws->list_loaded_addressables.size(), 3u);
  ticks(40);
  EXPECT_TRUE(objects_named("bones").empty()) << "the pile goes after its time";
}

TEST_F(AssetPrimitivesTest, AnImageClosedDuringItsLoadIsLeftAlone) {
  engine::AssetStore::instance().register_sprite("FROST_NOVA");
  Object* ui = engine::create_object("icon");
  auto* image = ui->add_component<engine::ui::Image>();
  ws->set_addressable_image_start_routine("FROST_NOVA", image);
  // Destroyed while the sprite is still loading. The routine must notice that its image is gone
  // before writing to it, and must still lower the counter, or the wait below would never end.
  engine::destroy(ui);
  ASSERT_TRUE(tick_until([&] { return idle(); }, 120));
  EXPECT_EQ(ws->loading_addressables, 0);
}

TEST_F(AssetPrimitivesTest, InstantiateReturnsTheRequestedComponent) {
  register_enemy("e_bat");
  engine::AssetHandle handle = engine::AssetStore::instance().load("e_bat");
  ASSERT_TRUE(tick_until([&] { return handle.is_done(); }, 30));
  vorlash::Enemy* e = ws->instantiate<vorlash::Enemy>(handle, {2, 0, 0});
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->transform().position().x, 2);
  // The template has no such component, so the typed call answers null, and callers have to check
  // for it.
  EXPECT_EQ(ws->instantiate<vorlash::BonePiles>(handle), nullptr);
}

}  // namespace
