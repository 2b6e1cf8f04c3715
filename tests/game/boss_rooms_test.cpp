// Every boss room of every zone with its real boss, an idle hero that cannot be hurt and holds
// its fire: within the time a fight takes, the boss uses each of its special attacks, logs no
// fault and stays in its room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "enemies/enemy.hpp"
#include "enemies/shockwave.hpp"
#include "engine/core/log.hpp"
#include "player/player.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/level_exit.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

constexpr int kFightTicks = 40 * 60;

// What the boss was seen doing.
struct Seen {
  bool summoned = false, charged = false, jumped = false, burrowed = false, crossed = false, marked = false,
       waved = false;
};

class BossRoomTest : public WorldTest {
 protected:
  bool room_ready() {
    engine::Object* exit = engine::World::current().find("level_exit");
    return exit && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene && !GI::level.enemys.empty();
  }
  Enemy* boss() {
    for (auto& u : GI::level.enemys)
      if (auto* e = dynamic_cast<Enemy*>(u.get()); e && e->is_boss) return e;
    return nullptr;
  }
  static bool uses(const Enemy& e, Behaviors b) {
    if (e.verify_has_behavior(b)) return true;
    return e.verify_has_behavior(MULTIPLE_ATTACK) &&
           std::find(e.attacks.begin(), e.attacks.end(), b) != e.attacks.end();
  }
};

TEST_F(BossRoomTest, EveryBossUsesItsSpecialAttacksInItsOwnRoom) {
  const char* rooms[] = {"1_10", "1_20", "1_30", "1_40", "1_50", "2_20", "2_30", "2_40", "2_50", "3_10",
                         "3_20", "3_30", "3_40", "3_50", "4_10", "4_20", "4_30", "4_40", "4_50"};
  for (const char* key : rooms) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    std::string room_key = key;
    // Ten rooms to a zone, five zones to a world.
    int zone = (room_key[0] - '1') * 5 + (std::stoi(room_key.substr(2)) - 1) / 10 + 1;
    GI::last_unlocked_world = zone;
    WorldSystem::first_room = room_key;
    resume_or_start_zone(zone);
    ASSERT_TRUE(tick_until([&] { return room_ready(); }, 6000));
    ASSERT_EQ(GI::persistentRunData.level_name, room_key);
    engine::LogCapture log;
    engine::Time::set_time_scale(1);
    GI::player->conditions[INVINCIBLE] = -1;
    Player::current()->weapon = nullptr;
    // Inside the room, where a hero on its way to the exit comes within every boss's reach.
    GI::player->put_back({-5, 0.1f, 0});
    Enemy* b = boss();
    ASSERT_NE(b, nullptr);
    engine::Ref<Enemy> held = b;
    std::string name = b->object().name;
    // Room for its summons: the copies the room placed of its summoned kind go.
    if (uses(*b, SUMMONER)) {
      std::vector<engine::Ref<Unit>> placed = GI::level.enemys;
      for (auto& u : placed)
        if (u && u->object().name == b->summmoner_name_enemy) engine::destroy(&u->object());
      ticks(1);
    }
    size_t start_count = GI::level.enemys.size();
    engine::Rect room = GI::level.extent.value_or(engine::Rect{{-100, -100}, {100, 100}});
    Seen seen;
    bool left_room = false;
    for (int i = 0; i < kFightTicks && held; ++i) {
      ticks(1);
      Enemy* e = held.get();
      if (!e) break;
      seen.summoned = seen.summoned || GI::level.enemys.size() > start_count;
      seen.charged = seen.charged || e->in_charge;
      seen.jumped = seen.jumped || e->in_jump;
      seen.burrowed = seen.burrowed || e->in_burrower;
      seen.crossed = seen.crossed || e->current_platform;
      seen.marked = seen.marked || e->is_ac_enabled;
      engine::World::current().for_each_component<Shockwave>([&](Shockwave&) { seen.waved = true; });
      engine::Vec3 p = e->transform().position();
      left_room = left_room || !room.contains({p.x, p.y});
    }
    ASSERT_TRUE(held) << name << " died without being hit";
    const Enemy& e = *held.get();
    EXPECT_FALSE(left_room) << name << " left its room";
    struct Check {
      Behaviors flag;
      bool seen;
      const char* missing;
    };
    const Check checks[] = {{SUMMONER, seen.summoned, "never summoned"},
                            {CHARGER, seen.charged, "never charged"},
                            {JUMP_STOMP, seen.jumped, "never jumped"},
                            {BURROWER, seen.burrowed, "never burrowed"},
                            {UP_DOWN_PLATFORM, seen.crossed, "never crossed a platform"},
                            {AREA_CASTER, seen.marked, "never marked the hero's spot"},
                            {SHOCKWAVE, seen.waved, "never sent a wave"}};
    for (const Check& c : checks) EXPECT_TRUE(!uses(e, c.flag) || c.seen) << name << " " << c.missing;
    for (const engine::LogMessage& m : log.messages())
      if (m.level == engine::LogLevel::Error && m.text.rfind("Enemy", 0) == 0) ADD_FAILURE() << name << ": " << m.text;
    std::printf("%s %s: summon %d charge %d jump %d burrow %d cross %d mark %d wave %d\n", key, name.c_str(),
                seen.summoned, seen.charged, seen.jumped, seen.burrowed, seen.crossed, seen.marked, seen.waved);
  }
}

}  // namespace
}  // namespace vorlash
