/*
 * Each hook forwards to the bound AdNetwork; start() reads the static setup once, so it must be
 * filled before the component starts.
 */
#include "services/ads/ad_sdk_bootstrap.hpp"

#include "engine/core/binding.hpp"
#include "engine/core/time.hpp"

namespace vorlash {

void AdSdkBootstrap::start() { engine::Bound<AdNetwork>::get().initialise(setup); }

void AdSdkBootstrap::update() { engine::Bound<AdNetwork>::get().step(engine::Time::unscaled_delta_time()); }

void AdSdkBootstrap::on_application_pause(bool paused) { engine::Bound<AdNetwork>::get().set_paused(paused); }

}  // namespace vorlash
