#include "enemies/friends.hpp"

#include <cmath>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/offer_screens.hpp"

namespace vorlash {

void Angel::start() {
  if (!GI::player) engine::destroy(&object());
}

void Angel::update() {
  if (GI::is_loading || screen_open) return;
  Hero* hero = GI::player.get();
  if (!hero) {
    if (!missing_logged_) engine::Log::info("Missing player");
    missing_logged_ = true;
    return;
  }
  if (hero->position().x < transform().position().x - kReach) return;
  screen_open = true;
  engine::Bound<OfferScreens>::get().open_angel();
}

bool AdMerchant::may_appear(engine::DateTime now, engine::DateTime last, int cooldown_seconds, float rate, float draw) {
  int64_t due = last.ticks + static_cast<int64_t>(cooldown_seconds) * engine::DateTime::kTicksPerSecond;
  return now.ticks > due && draw < rate;
}

void AdMerchant::awake() {
  engine::DateTime now = engine::DateTime::utc_now();
  bool cooled = may_appear(now, GI::last_ad_merchant_time, GI::config.ad_merchand_cooldown, 1, 0);
  // The draw is taken only once the cool-down has passed, so a merchant turned away early leaves
  // the random sequence of the room as it was.
  if (cooled && engine::Random::value() < GI::config.ad_merchant_appear_rate) {
    GI::last_ad_merchant_time = now;
    return;
  }
  object().set_active(false);
}

void AdMerchant::update() {
  if (GI::is_loading) return;
  Hero* hero = GI::player.get();
  if (!hero) return;
  engine::Vec3 feet = hero->position();
  engine::Vec3 middle = transform().position() + engine::Vec3{0, trigger_half.y, 0};
  // The hero's body reaches from its feet up about 1.3 units.
  bool inside = std::abs(feet.x - middle.x) < trigger_half.x && feet.y < middle.y + trigger_half.y &&
                feet.y + 1.3f > middle.y - trigger_half.y;
  if (!inside) return;
  engine::Bound<OfferScreens>::get().open_merchant();
  object().set_active(false);
}

void Dummy::init_stuff() {
  init = true;
  Hero* hero = GI::player.get();
  int32_t stacks = hero->run_upgrades[Upgrade::DUMMY];
  time_to_live = GI::config.upgrade_dummy_default_time + GI::config.upgrade_dummy_time_inc * static_cast<float>(stacks);
  hero->DummyIsActive = stacks > 0;
  if (stacks <= 0) {
    object().set_active(false);
    return;
  }
  hero->dummy = &object();
}

void Dummy::update() {
  if (GI::is_loading) return;
  if (!init) {
    if (GI::player) init_stuff();
    return;
  }
  if (time_to_live > 0) time_to_live -= engine::Time::delta_time();
  if (time_to_live <= 0) object().set_active(false);
}

void Dummy::let_go() {
  // Used up, or its room is being torn down: enemies must not keep aiming at it. A handle that no
  // longer resolves was this decoy's, on its way out.
  Hero* hero = GI::player.get();
  if (!hero || !init) return;
  engine::Object* held = hero->dummy.get();
  if (held && held != &object()) return;
  hero->DummyIsActive = false;
  hero->dummy = {};
}

}  // namespace vorlash
