#pragma once
// The shop panel, the asset "Shop", made asynchronously under the menu's shop holder. Six crystal
// packs for real money through the store, each with the store's localised price, and four gold
// packs for crystals: a gold pack's button works only while the crystals pay for it, and asks for
// a confirmation before anything changes hands. The new balances are saved at once. The same panel
// opens over a run when a screen there finds the crystals short.
#include <array>
#include <functional>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class ShopHandler : public engine::Component {
 public:
  static constexpr int kGoldPacks = 4;
  static constexpr int kCrystalPacks = 6;
  // The shop that is enabled now, or null.
  static inline ShopHandler* Sgt = nullptr;

  std::array<engine::Ref<engine::ui::Button>, kGoldPacks> buttonCoins{};
  int ButtonIndex = 0;  // the gold pack being confirmed
  int CrystalsCost = 0;
  int GoldAmount = 0;
  engine::ObjectRef ConfirmPanel;
  hud::ShadowText TextCrystalCost, TextGoldAmount;
  engine::Ref<engine::ui::Button> confirm_button, cancel_button;
  std::array<engine::Ref<engine::ui::Button>, kCrystalPacks> IAPButton_hc{};
  std::array<hud::ShadowText, kCrystalPacks> Text_price_hc{}, Text_amount_hc{};
  std::array<hud::ShadowText, kGoldPacks> Text_price_sc{}, Text_amount_sc{};
  // Runs when the panel is switched off (the run's shop closing).
  std::function<void()> closed;

  void on_enable() override;
  void on_disable() override;
  // Over a run, Escape or the pad's B close what is on top: the store's dialog, the confirmation,
  // then the shop (in the menu its way back does the same).
  void update() override;
  // Each gold pack's button works exactly while the crystals pay for it; a crystal pack's while
  // the store sells it. The price labels follow the store.
  void UpdateButtons();
  // A gold pack's button (index 0 to 3): its price and gold go into the confirmation, nothing
  // changes hands yet.
  void TryPurchaseCoins(int Index);
  // The confirmation's BUY.
  void PurchaseCoins();
  void close_confirmation();
  bool confirming() const;

  static int gold_pack_price(int index);
  static int gold_pack_amount(int index);
};

// Registers the "Shop" template (replacing the start-up's empty one).
void register_shop_template();

// The shop over a run (asked for by the revive, reroll and power screens when crystals fall
// short): the same panel on its own canvas over the run's screens, surviving the room loads. Its
// BACK closes it and hands the screen back to the revive screen. Null outside a run's scene.
ShopHandler* open_run_shop();
// The run's shop while it is open, else null.
ShopHandler* run_shop();

}  // namespace vorlash
