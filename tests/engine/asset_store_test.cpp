/*
 * Exercises the asset store's load cycle, with tick() driving each load forward. A registered
 * template is loaded, copied into the world and released through two handles. A second test
 * follows the failure path of an unregistered name.
 */
#include "engine/core/log.hpp"
#include "engine_fixture.hpp"

namespace {

class AssetStoreTest : public EngineTest {
 protected:
  engine::AssetStore& store = engine::AssetStore::instance();
};

TEST_F(AssetStoreTest, ALoadCompletesOnALaterTickWithRisingProgress) {
  // The lambda ignores the position it is given, so the {1, 2, 0} expected of the copy has to be
  // applied by the store.
  store.register_template(
      "coin", [](engine::Vec3, engine::Transform* parent) { return engine::create_object("coin", parent); });
  auto h = store.load("coin");
  EXPECT_FALSE(h.is_done());
  float last = h.percent_complete();
  // The cap of ten ticks makes a load that never finishes fail the assertion below instead of
  // hanging the test.
  for (int i = 0; i < 10 && !h.is_done(); ++i) {
    tick();
    EXPECT_GE(h.percent_complete(), last);
    last = h.percent_complete();
  }
  ASSERT_TRUE(h.succeeded());
  engine::Object* copy = store.instantiate(h, {1, 2, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (engine::Vec3{1, 2, 0}));

  auto again = store.load("coin");
  tick();
  EXPECT_TRUE(again.succeeded()) << "an asset already in memory answers on the next tick";
  store.release(h);
  store.release(again);
  EXPECT_EQ(store.loaded_count("coin"), 0u);
  EXPECT_FALSE(again.succeeded()) << "a released handle no longer instantiates";
}

TEST_F(AssetStoreTest, AnUnknownAddressFailsAndIsLogged) {
  engine::LogCapture log;
  auto h = store.load("no_such_thing");
  tick();
  EXPECT_TRUE(h.is_done());
  EXPECT_TRUE(h.failed());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no_such_thing"));
  EXPECT_EQ(store.instantiate(h, {}), nullptr);
}

}  // namespace
