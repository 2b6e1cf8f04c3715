#pragma once
// The shop panel, the asset "Shop": made asynchronously under the menu's shop holder (and under the
// HUD's in a run). It shows the player's crystals and gold under the two packs' headings; the packs
// themselves and their purchases come with the store.
#include "engine/scene/object.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class ShopPanel : public engine::Component {
 public:
  hud::ShadowText crystals, gold;
  void on_enable() override;
};

// Registers the "Shop" template (replacing the start-up's empty one).
void register_shop_template();

}  // namespace vorlash
