#pragma once
// Whoever plays the hero through a room for the autoplay player: the skilled fight bot or the
// novice. Call begin_room once the room is built, then step() before every tick.
#include <memory>

#include "bot/bot_policies.hpp"
#include "bot/nav_bot.hpp"
#include "engine/core/math.hpp"

namespace vorlash {

class Fighter {
 public:
  Fighter() = default;
  Fighter(const Fighter&) = delete;
  Fighter& operator=(const Fighter&) = delete;
  virtual ~Fighter() = default;

  virtual void begin_room(engine::Vec2 exit) = 0;
  virtual void step() = 0;
  virtual void release_keys() = 0;
  virtual const NavBot& nav() const = 0;
  // Times it got out of the way of something, over its life.
  virtual int dodges() const = 0;
};

std::unique_ptr<Fighter> make_fighter(BotSkill skill);

}  // namespace vorlash
