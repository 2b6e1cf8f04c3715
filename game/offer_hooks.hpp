#pragma once
// The offers of the room's friendly characters: the angel's free perk and the travelling
// merchant's perk behind an advertisement. The level-up screen fills these when it exists; until
// then the angel falls back to the level-up screen hook and the merchant only records the request.
#include <functional>

namespace vorlash {

struct OfferHooks {
  // The angel's offer: two perks, no reroll of either kind.
  static inline std::function<void()> angel_offer;
  // The merchant's screen.
  static inline std::function<void()> ShowMerchantScreen;

  // What was asked (tests and the run report read these).
  static inline int angel_offers = 0;
  static inline int merchant_offers = 0;

  // Callers go through these; an empty angel hook opens the level-up screen as an angel offer.
  static void angel();
  static void merchant();
  // Forgets the hooks and counts (tests).
  static void reset();
};

}  // namespace vorlash
