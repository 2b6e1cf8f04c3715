// The angel, the merchant and the decoy with the real hero in a room.
#include <algorithm>
#include <vector>

#include "enemies/enemy_templates.hpp"
#include "enemies/friends.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/random.hpp"
#include "tests/game/player_fixture.hpp"

using vorlash::GI;

namespace {

// The clock is pinned to one moment, so utc_now() keeps giving the same ticks and elapsed times
// compare exactly. The templates must be registered after the store is cleared, as place() looks
// them up by key.
class FriendsTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine::AssetStore::instance().clear();
    vorlash::register_enemy_templates();
    engine::DateTime::set_fake_now(engine::DateTime::from_civil(2026, 6, 1, 12).ticks);
  }
  void TearDown() override {
    HeroTest::TearDown();
    engine::AssetStore::instance().clear();
    engine::DateTime::set_fake_now(0);
  }
  // A null result is reported with EXPECT, as ASSERT cannot be used in a function that returns a
  // value; the caller must check before using it.
  engine::Object* place(const char* key, engine::Vec3 at) {
    engine::Object* o = engine::AssetStore::instance().instantiate_now(key, at);
    EXPECT_NE(o, nullptr) << key;
    return o;
  }
};

constexpr float kFrame = 1.f / 60;

TEST_F(FriendsTest, AngelOffersOnceWhenTheHeroComesClose) {
  floor();
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  engine::Object* angel = place("angel", {0, 0, 0});
  ASSERT_NE(angel, nullptr);
  tick(10);
  EXPECT_EQ(bound.offers.angels, 0);
  // The angel stands at x = 0, so the two positions bracket its reach: 1.3 units away gives no
  // offer, 1.2 does.
  hero->put_back({-1.3f, 0.02f, 0});
  tick(2);
  EXPECT_EQ(bound.offers.angels, 0);
  hero->put_back({-1.2f, 0.02f, 0});
  tick(30);
  EXPECT_EQ(bound.offers.angels, 1);
  hero->put_back({3, 0.02f, 0});
  tick(30);
  EXPECT_EQ(bound.offers.angels, 1);
}

TEST_F(FriendsTest, MerchantTimingOverASeededTable) {
  using vorlash::AdMerchant;
  floor();
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  const engine::DateTime now = engine::DateTime::utc_now();
  auto ago = [&](double seconds) {
    return engine::DateTime{now.ticks - static_cast<int64_t>(seconds * engine::DateTime::kTicksPerSecond)};
  };
  struct Case {
    double last_seconds_ago;
    int lo, hi;  // merchants present out of 400 seeds
  };
  // At exactly 120 s nobody comes; at 120.5 s chance decides. The band is centred on half of the
  // 400 seeds; for an even chance the standard deviation is sqrt(400 * 0.25) = 10, so it allows
  // three each way.
  for (Case c : {Case{0, 0, 0}, Case{60, 0, 0}, Case{120, 0, 0}, Case{120.5, 170, 230}, Case{3600, 170, 230}}) {
    int present = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      engine::Random::seed(seed);
      // A merchant that stays stamps this with the current time, which would block the later
      // seeds, so it is set back before each one.
      GI::last_ad_merchant_time = ago(c.last_seconds_ago);
      engine::Object* m = place("ad_merchant", {5, 0, 0});
      if (m->active_self()) {
        ++present;
        EXPECT_EQ(GI::last_ad_merchant_time.ticks, now.ticks);
      }
      engine::destroy(m);
    }
    tick();
    EXPECT_GE(present, c.lo) << c.last_seconds_ago;
    EXPECT_LE(present, c.hi) << c.last_seconds_ago;
  }
  // Never twice within the cool-down: once one stays, every merchant of the next 120 s is gone.
  GI::last_ad_merchant_time = ago(3600);
  int stayed = 0;
  // Here the time is not set back: the first merchant to stay stamps it, and with the clock
  // standing still 0 s have passed for all the rest.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random::seed(seed);
    engine::Object* m = place("ad_merchant", {5, 0, 0});
    stayed += m->active_self() ? 1 : 0;
    engine::destroy(m);
  }
  tick();
  EXPECT_EQ(stayed, 1);
  EXPECT_FALSE(AdMerchant::may_appear(now, now, 120, 0.5f, 0.f));
  // A negative argument gives a time ahead, so this asks 121 s after the last visit. Only the roll
  // is left to decide: 0.49 is under the chance of 0.5, while 0.5 itself fails.
  EXPECT_TRUE(AdMerchant::may_appear(ago(-121), now, 120, 0.5f, 0.49f));
  EXPECT_FALSE(AdMerchant::may_appear(ago(-121), now, 120, 0.5f, 0.5f));
}

TEST_F(FriendsTest, MerchantOffersWhenTheHeroWalksInAndLeaves) {
  floor();
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  GI::last_ad_merchant_time = {};
  engine::Object* merchant = nullptr;
  // Whether a merchant stays is a roll, so seeds are tried until one does; those that go are
  // destroyed.
  for (uint64_t seed = 1; seed < 50 && !merchant; ++seed) {
    engine::Random::seed(seed);
    GI::last_ad_merchant_time = {};
    merchant = place("ad_merchant", {0, 0, 0});
    if (!merchant->active_self()) {
      engine::destroy(merchant);
      merchant = nullptr;
    }
  }
  ASSERT_NE(merchant, nullptr);
  tick(10);
  EXPECT_EQ(bound.offers.merchants, 0);
  hero->put_back({0.3f, 0.02f, 0});
  tick(10);
  EXPECT_EQ(bound.offers.merchants, 1);
  EXPECT_FALSE(merchant->active_self());
}

TEST_F(FriendsTest, DecoyStandsItsLifetimeThenLetsGo) {
  floor();
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero->run_upgrades[vorlash::Upgrade::DUMMY] = 2;
  engine::Object* decoy = place("e_dummy", {4, 0, 0});
  ASSERT_NE(decoy, nullptr);
  EXPECT_EQ(decoy->tag, "Dummy");
  EXPECT_EQ(decoy->layer, engine::kLayerDecoy);
  tick();
  auto* d = decoy->get_component<vorlash::Dummy>();
  ASSERT_TRUE(d->init);
  EXPECT_NEAR(d->time_to_live, 3.4f, 1e-5f);
  EXPECT_EQ(hero->decoy(), decoy);
  int frames = 0;
  // At 60 ticks a second 3.4 s is 204 frames, and the tolerance below accepts 203 to 205. The cap
  // of 600 ends the loop if the decoy never goes.
  while (decoy->active_self() && frames < 600) {
    tick();
    ++frames;
    if (decoy->active_self()) {
      EXPECT_EQ(hero->decoy(), decoy);
    }
  }
  EXPECT_NEAR(frames * kFrame, 3.4f, 1.5f * kFrame);
  EXPECT_FALSE(hero->DummyIsActive);
  EXPECT_EQ(hero->decoy(), nullptr);
}

TEST_F(FriendsTest, DecoyWithoutThePerkAndOneTornDownWithItsRoom) {
  floor();
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  engine::Object* idle = place("e_dummy", {4, 0, 0});
  tick();
  EXPECT_FALSE(idle->active_self());
  EXPECT_EQ(hero->decoy(), nullptr);
  hero->run_upgrades[vorlash::Upgrade::DUMMY] = 1;
  engine::Object* decoy = place("e_dummy", {4, 0, 0});
  tick();
  ASSERT_EQ(hero->decoy(), decoy);
  // Destroyed before its time is up, so the hero must let go of it without the lifetime running
  // out.
  engine::destroy(decoy);  // the room goes
  tick();
  EXPECT_FALSE(hero->DummyIsActive);
  EXPECT_EQ(hero->decoy(), nullptr);
}

}  // namespace
