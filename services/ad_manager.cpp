#include "services/ad_manager.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void AdManager::initialise() {
  if (initialized) return;
  initialized = true;
  engine::Log::info("Ads: local back end initialised");
}

}  // namespace vorlash
