/*
 * Keeps the acceptance first, then schedules both reminders from the one `now` passed in, 86,400
 * and 172,800 seconds ahead, so their spacing does not depend on when each call runs.
 */
#include "ui/menu/terms_of_service.hpp"

#include "services/notifications.hpp"
#include "services/settings/terms_of_service.hpp"

namespace vorlash {

void on_terms_of_service_accepted(engine::DateTime now) {
  TermsOfService::accept(now);
  constexpr double kDay = 24 * 3600;
  VorlashNotifications::send_notification("YOU'RE DOING GREAT! ✅", "Come back to show your skills! 💥 🔫",
                                          now.plus_seconds(kDay));
  VorlashNotifications::send_notification("👾 TONS of enemies awaiting 👾", "It's YOUR chance to Shoot'em all!!  👾 🔫",
                                          now.plus_seconds(2 * kDay));
}

}  // namespace vorlash
