#include "enemies/bone_pile.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {

void BonePiles::update() {
  age_ += engine::Time::delta_time();
  if (age_ >= time_to_destroy) engine::destroy(&object());
}

}  // namespace vorlash
