#pragma once
// The systems start-up phase 3 puts on the persistent host object that live in the tiers above the
// game instance. The program (the composition root) fills it; tests fill it with what they need.
#include <functional>

#include "engine/scene/object.hpp"

namespace vorlash {

class WorldServices;
class ContentSource;

struct Startup_Systems {
  std::function<WorldServices*(engine::Object& host)> add_world_system;
  std::function<ContentSource*(engine::Object& host)> add_configuration_source;
  std::function<void()> build_localisation;
};

}  // namespace vorlash
