// The game instance's out-of-line members, only until game/gi.cpp defines them.
#if !__has_include("game/gi.cpp")
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"

namespace vorlash {
Player_Config GI::config;
PersistentRunData GI::persistentRunData;
}  // namespace vorlash
#endif
