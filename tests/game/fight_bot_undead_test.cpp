// The fight bot against undead in a built room, with the hero's own gun: an undead that falls while
// another enemy stands rises from its bones, so the room is cleared only by last blows that fall
// within one rising time. Three skeletons spread along the floor, each more than the hero shoots
// away in a few seconds, and a spider beside them: a bot that shoots whatever is nearest sees
// them rise one after another for as long as it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/fight_bot.hpp"
#include "enemies/enemy.hpp"
#include "game/upgrade.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/level_exit.hpp"

namespace vorlash {
namespace {

class FightBotUndeadTest : public WorldTest {
 protected:
  void TearDown() override {
    Player::granted_at_run_start.fill(0);
    WorldTest::TearDown();
  }
  // The one room `key`, emptied of its own enemies.
  void play_empty(const std::string& key, const std::string& env) {
    auto zone = std::make_shared<World>();
    zone->level_sequences.push_back({env, 1, 1, 1, {key}});
    GI::current_world = zone;
    GI::world_to_play = GI::current_world_index = 1;
    GI::current_level = 1;
    GI::current_level_sequence = 0;
    ws->play_world();
    ASSERT_TRUE(tick_until(
        [&] {
          return engine::World::current().find("level_exit") && ws->loading_addressables <= 0 && GI::player &&
                 GI::loading_count == 0 && GI::persistentRunData.level_name == key;
        },
        600));
    ticks(3);
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    ticks(1);
  }
  void place(const std::string& kind, std::vector<engine::Vec2> at) {
    size_t before = GI::level.enemys.size() + at.size();
    ws->spawn_addressables_for_enemies_routine(kind, std::move(at), 0, 0, 0);
    ASSERT_TRUE(tick_until([&] { return GI::level.enemys.size() == before && ws->loading_addressables == 0; }, 60))
        << kind;
  }
};

TEST_F(FightBotUndeadTest, FinishesUndeadTogetherSoTheirRoomIsCleared) {
  // A hero of the middle worlds: a skeleton takes it about two seconds of fire.
  for (auto [perk, stacks] : {std::pair{MORE_DAMAGE, 2}, std::pair{MORE_ATTACK_SPEED, 2}})
    Player::granted_at_run_start[perk] = stacks;
  play_empty("1_10", "env_forest_1");  // a plain floor between two walls, three platforms
  Player* hero = Player::current();
  ASSERT_NE(hero, nullptr);
  hero->conditions[INVINCIBLE] = -1;  // the test watches the bot's choices, not its dodging
  hero->no_damage = true;             // while the room fills
  place("e_frost_skeleton", {{-6, 0}, {3, 0}, {12, 0}});
  place("e_spider", {{14, 0}});
  hero->no_damage = false;
  for (auto& u : GI::level.enemys)
    if (auto* e = dynamic_cast<Enemy*>(u.get())) e->speed = 0;  // they stand where they are put

  engine::ObjectRef exit_object = engine::World::current().find("level_exit");
  auto completed = [&] { return !exit_object || exit_object->get_component<Level_Exit>()->has_collided(); };
  size_t skeletons_seen = 3;
  int risen = 0;
  FightBot bot;
  bot.begin_room(GI::level.exit);
  int t = 0;
  for (; t < 90 * 60 && !completed(); ++t) {
    bot.step();
    eng->tick();
    size_t skeletons = 0;
    for (auto& u : GI::level.enemys)
      if (u && u->object().name == "e_frost_skeleton") ++skeletons;
    if (skeletons > skeletons_seen) risen += static_cast<int>(skeletons - skeletons_seen);
    skeletons_seen = skeletons;
  }
  bot.release_keys();
  EXPECT_TRUE(completed()) << "the room was not cleared in " << t / 60 << " s; " << risen << " skeletons rose";
}

}  // namespace
}  // namespace vorlash
