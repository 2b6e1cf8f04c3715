/*
 * Compiles load_routine once for each record type. The header declares these same four
 * instantiations extern, so a type declared there without its line here would fail to link.
 */
#include "world/content_loader.hpp"

namespace vorlash {

template engine::Routine WorldSystem::load_routine<Worlds>(std::string, std::shared_ptr<Loaded_Object<Worlds>>, bool);
template engine::Routine WorldSystem::load_routine<World>(std::string, std::shared_ptr<Loaded_Object<World>>, bool);
template engine::Routine WorldSystem::load_routine<Level>(std::string, std::shared_ptr<Loaded_Object<Level>>, bool);
template engine::Routine WorldSystem::load_routine<Player_Config>(std::string,
                                                                  std::shared_ptr<Loaded_Object<Player_Config>>, bool);

}  // namespace vorlash
