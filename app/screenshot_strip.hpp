#pragma once
// --screenshot-every: a strip of pictures through a run, to look at a fight as it unfolds.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace vorlash::app {

// `file` with the tick before its extension: "fight.png", 60 gives "fight_000060.png".
std::string numbered_picture(const std::string& file, uint64_t tick);

// Writes numbered_picture(file, tick) after every `every`-th tick.
void install_screenshot_strip(engine::Engine& eng, const std::string& file, uint64_t every);

}  // namespace vorlash::app
