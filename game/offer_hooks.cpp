/*
 * Counts each request before trying its hook, so a merchant request with no screen to show it is
 * still recorded.
 */
#include "game/offer_hooks.hpp"

#include "game/run_hooks.hpp"

namespace vorlash {

void OfferHooks::angel() {
  ++angel_offers;
  if (angel_offer)
    angel_offer();
  else
    RunHooks::show_screen(true, false, false);
}

void OfferHooks::merchant() {
  ++merchant_offers;
  if (ShowMerchantScreen) ShowMerchantScreen();
}

void OfferHooks::reset() {
  angel_offer = nullptr;
  ShowMerchantScreen = nullptr;
  angel_offers = 0;
  merchant_offers = 0;
}

}  // namespace vorlash
