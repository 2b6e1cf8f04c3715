#pragma once
// The local store's question before it takes the player's money: the pack, its price, BUY or
// CANCEL, on its own canvas over the menu and the run alike (under a loading screen's, over the
// shop that asked). Escape or the pad's B cancel, as the CANCEL button does (the menu's way back
// closes the panel on top first).
#include <functional>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "services/purchases/purchase_confirmation.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class StoreDialog : public engine::Component {
 public:
  engine::ObjectRef panel;
  hud::ShadowText product_text, price_text;
  engine::Ref<engine::ui::Button> buy_button, cancel_button;

  // The dialog while it asks, else null.
  static StoreDialog* asking();

  bool open(const StoreProduct& product, std::function<void(bool)> answer);
  bool is_open() const;
  void answer(bool buy);

 private:
  std::function<void(bool)> answer_;
};

// The dialog as the local store sees it, built on its own persistent canvas the first time.
class StoreDialogs final : public PurchaseConfirmation {
 public:
  bool ask(const StoreProduct& product, std::function<void(bool buy)> answer) override;
  bool is_open() const override;
  // The dialog once built; null before the first question.
  StoreDialog* dialog() const { return dialog_.get(); }

 private:
  engine::Ref<StoreDialog> dialog_;
};

}  // namespace vorlash
