#pragma once
// The room registry: one object for the whole process (GI::level). Lists are cleared at every
// room entry; rewards and positions are overwritten by each room build.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/damage_text.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Active_Level {
 public:
  Active_Level();

  std::vector<engine::Ref<Unit>> enemys;     // live enemies; empty means cleared
  std::vector<engine::ObjectRef> platforms;  // one-way platforms of the room
  // Released enemy projectiles by template address, to be taken from the front.
  std::map<std::string, std::vector<engine::ObjectRef>, std::less<>> free_enemy_bullets;
  Damage_Text::Pool free_texts;
  engine::ObjectRef damage_text_template;  // unused: copies come from the asset store's template
  engine::Transform* dummy = nullptr;      // no reader
  int32_t xp = 0;
  int32_t run_xp = 0;
  int32_t sc = 0;
  int32_t hp_orbs = 0;
  bool room_clear_latched = false;  // the room's rewards were paid
  engine::Vec2 entry{};
  engine::Vec2 exit{};

  // Empties the four containers and opens the room-clear latch (room entry).
  void clear_room_lists();
  // A damage number from the front of the pool, or a new one from the "Damage_Text" template
  // (null when that template does not exist).
  Damage_Text* get_free_text();
};

}  // namespace vorlash
