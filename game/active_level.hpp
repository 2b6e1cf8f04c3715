#pragma once
// The room registry: one object for the whole process (GI::level). Lists are cleared at every
// room entry; rewards and positions are overwritten by each room build.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "fx/damage_text.hpp"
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
  engine::Transform* dummy = nullptr;  // no reader
  int32_t xp = 0;
  int32_t run_xp = 0;
  int32_t sc = 0;
  int32_t hp_orbs = 0;
  bool room_clear_latched = false;  // the room's rewards were paid
  engine::Vec2 entry{};
  engine::Vec2 exit{};
  // What the camera may show of the room (extent_of its blocks); unset for a room without ground,
  // whose view is then not held in.
  std::optional<engine::Rect> extent;
  // The part of the extent between the side walls' inner faces (the play space sideways); unset
  // with the extent.
  std::optional<engine::Rect> inside;

  // The drawn extent of ground blocks (centre x, y, width z, height w): sideways the outer sides of
  // the outermost blocks (the walls), at the bottom the floor's underside, which is the lowest
  // line that the blocks cover about as fully as any line does (walls that reach deeper than the
  // floor and pits through it do not count), at the top the highest block. Unset without blocks.
  static std::optional<engine::Rect> extent_of(std::span<const engine::Vec4> grounds);
  // `extent` narrowed to the inner faces of its side walls: on each side the blocks that reach the
  // extent's side and nearly its top; a side without such a block keeps the extent's side.
  static engine::Rect inside_of(std::span<const engine::Vec4> grounds, const engine::Rect& extent);

  // Empties the four containers and opens the room-clear latch (room entry).
  void clear_room_lists();
  // A damage number from the front of the pool, or a new one from the "Damage_Text" template
  // (null when that template does not exist).
  Damage_Text* get_free_text();
};

}  // namespace vorlash
