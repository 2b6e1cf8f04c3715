/*
 * Builds the shop panel, runs its purchases and opens the same panel over a run. build_shop lays
 * out the cards and wires their clicks: a crystal card goes straight to the store, while a gold
 * card goes through TryPurchaseCoins, which notes the pack and shows the confirmation, and then
 * PurchaseCoins, which moves the balances and saves them. UpdateButtons has to follow a change of
 * crystals, since it decides which gold cards can be pressed. open_run_shop keeps one overlay in a
 * static reference, and the closed callback it sets makes the panel answer Escape itself and tell
 * the revive screen when it goes.
 */
#include "ui/menu/shop_screen.hpp"

#include <string>

#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/config/player_config.hpp"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/purchasing_manager.hpp"
#include "game/save/save_system.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "ui/menu/store_dialog.hpp"

namespace vorlash {

namespace ui = engine::ui;

// Index 0 is the config's pack 1, so index 2 gives pack_sc_3_price. An index outside 0 to 3 gives
// 0, which reads as a free pack, so callers check the index before they charge. The config is read
// on each call and nothing is cached.
int ShopHandler::gold_pack_price(int index) {
  const Player_Config& c = GI::config;
  const std::array<int, kGoldPacks> prices = {c.pack_sc_1_price, c.pack_sc_2_price, c.pack_sc_3_price,
                                              c.pack_sc_4_price};
  return index >= 0 && index < kGoldPacks ? prices[static_cast<size_t>(index)] : 0;
}

// Must list the packs in the same order as gold_pack_price, because one index picks both the price
// and the gold. Out of range gives 0 here too.
int ShopHandler::gold_pack_amount(int index) {
  const Player_Config& c = GI::config;
  const std::array<int, kGoldPacks> amounts = {c.pack_sc_1_amount, c.pack_sc_2_amount, c.pack_sc_3_amount,
                                               c.pack_sc_4_amount};
  return index >= 0 && index < kGoldPacks ? amounts[static_cast<size_t>(index)] : 0;
}

// Puts the panel into a fresh state each time it is shown: a confirmation left open when the panel
// was last switched off is closed, and the labels and buttons are filled from the current
// balances, config and store.
void ShopHandler::on_enable() {
  Sgt = this;
  close_confirmation();
  UpdateButtons();
  for (int i = 0; i < kCrystalPacks; ++i)
    Text_amount_hc[static_cast<size_t>(i)].set(std::to_string(PurchasingManager::pack_crystals(i)));
  for (int i = 0; i < kGoldPacks; ++i) {
    Text_price_sc[static_cast<size_t>(i)].set(std::to_string(gold_pack_price(i)));
    Text_amount_sc[static_cast<size_t>(i)].set(std::to_string(gold_pack_amount(i)));
  }
  // Last of all, the labels that carry a text key are looked up again, so they match the language
  // in use as the panel opens.
  if (auto* texts = object().get_component<LocalizedTextsUpdater>()) texts->update_all_texts();
}

// Sgt is cleared only if it still points here, so a second shop that was enabled in the meantime
// keeps its place. The callback runs last, when this shop no longer counts as the enabled one.
void ShopHandler::on_disable() {
  if (Sgt == this) Sgt = nullptr;
  if (closed) closed();
}

// Only a shop with a closed callback listens for the keys here, which is the one over a run.
// Without it the method leaves at once, and the keys are left to the menu.
void ShopHandler::update() {
  if (!closed) return;
  if (!engine::Input::went_down(engine::Key::Escape) && !engine::Input::went_down(engine::PadButton::B)) return;
  // One press takes off one layer, tested from the top down. With the store's dialog up over the
  // shop, the first press answers it with a no and the shop stays; the next press closes the shop.
  if (StoreDialog* dialog = StoreDialog::asking())
    dialog->answer(false);
  else if (confirming())
    close_confirmation();
  else
    object().set_active(false);
}

void ShopHandler::UpdateButtons() {
  // A balance equal to the price is enough: at 80 crystals a pack for 80 can be pressed, at 79 it
  // cannot.
  for (int i = 0; i < kGoldPacks; ++i)
    if (ui::Button* b = buttonCoins[static_cast<size_t>(i)].get()) b->interactable = GI::crystals >= gold_pack_price(i);
  const PurchasingManager* store = PurchasingManager::Sgt;
  // With no store, or a product it does not have, the lookup gives null: the card cannot be
  // pressed and its price shows a dash.
  for (int i = 0; i < kCrystalPacks; ++i) {
    const StoreProduct* product = store ? store->product(i) : nullptr;
    if (ui::Button* b = IAPButton_hc[static_cast<size_t>(i)].get()) b->interactable = product != nullptr;
    // A price the store does not know yet shows as the store has it: nothing.
    Text_price_hc[static_cast<size_t>(i)].set(product ? product->localized_price : std::string("-"));
  }
}

// Copies the pack's price and gold into the fields that PurchaseCoins later charges, so the player
// pays the numbers shown in the panel even if the config changes while it is open. A bad index
// leaves both the fields and the panel untouched.
void ShopHandler::TryPurchaseCoins(int Index) {
  if (Index < 0 || Index >= kGoldPacks) return;
  ButtonIndex = Index;
  CrystalsCost = gold_pack_price(Index);
  GoldAmount = gold_pack_amount(Index);
  TextCrystalCost.set(std::to_string(CrystalsCost));
  TextGoldAmount.set(std::to_string(GoldAmount));
  if (engine::Object* panel = ConfirmPanel.get()) panel->set_active(true);
}

// Works only while the confirmation is up. Each way out below closes it, so a second press of BUY
// finds it closed and cannot charge twice.
void ShopHandler::PurchaseCoins() {
  if (!confirming()) return;
  // The button was only offered while affordable; the crystals may have gone since.
  if (GI::crystals < CrystalsCost) {
    engine::Log::infof("Shop: {} crystals do not pay for gold pack {} at {}", GI::crystals, ButtonIndex + 1,
                       CrystalsCost);
    close_confirmation();
    UpdateButtons();
    return;
  }
  // The report wants the balances from before the trade, so they are copied before either one
  // changes.
  const int32_t crystals_before = GI::crystals, gold_before = GI::gold;
  GI::crystals -= CrystalsCost;
  GI::gold += GoldAmount;
  report_gold_pack_bought(CrystalsCost, GoldAmount, crystals_before, gold_before);
  engine::Log::infof("Shop: gold pack {} bought: {} gold for {} crystals", ButtonIndex + 1, GoldAmount, CrystalsCost);
  // Saved once both balances have changed, so the save holds the whole trade and not the payment
  // without the gold.
  save_save();
  close_confirmation();
  // The crystals just spent may put other packs out of reach. With 100 crystals and packs at 80
  // and 60, buying the first leaves 20 and both cards turn off.
  UpdateButtons();
}

// Can be called at any time: a panel that is not built yet or is already off is left alone.
void ShopHandler::close_confirmation() {
  if (engine::Object* panel = ConfirmPanel.get(); panel && panel->active_self()) panel->set_active(false);
}

// There is no separate flag for an open question; the panel being switched on is the state, so
// hiding it by any route also ends the purchase.
bool ShopHandler::confirming() const {
  const engine::Object* panel = ConfirmPanel.get();
  return panel && panel->active_self();
}

namespace {

using engine::Vec2;

// A pack as a card that is its own buy button: the picture, what it holds, and its price in a
// strip along the bottom.
ui::Button* pack_card(engine::Transform* parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                      float icon, engine::Color amount_color, hud::ShadowText& amount, hud::ShadowText& price,
                      const char* price_sprite) {
  ui::Button* card = hud::caption_button(parent, name, {0.5f, 0.5f}, at, size, menu_look::kCard, "", 40);
  engine::Transform* c = &card->transform();
  // Y grows downward from the card's centre. The offset keeps the picture's top edge 20 below the
  // card's top whatever its size: on a card 270 high an icon of 70 is centred at -135 + 20 + 35 =
  // -80.
  menu_kit::picture(c, "icon", sprite, {0.5f, 0.5f}, {0, -size.y / 2 + 20 + icon / 2}, {icon, icon});
  amount = menu_kit::value_label(c, "amount", {0, 30}, menu_look::kHeadType, amount_color, size.x - 30);
  ui::RectTransform* strip =
      ui::create_ui_object("price_strip", c, ui::RectLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 70}});
  ui::Image* strip_fill = hud::panel(strip, menu_look::kPlayButton, 16);
  // The strip lies over the card's lower edge; if it took the pointer, presses on the price would
  // not reach the card's button.
  strip_fill->blocks_pointers = false;
  // The price strip is what reads as "buy": it greys when the pack cannot be bought.
  card->target_graphic = engine::Ref<ui::Image>(strip_fill);
  // The price is centred on the strip unless an icon stands at its left, in which case it moves 25
  // to the right to make room.
  float x = 0;
  if (price_sprite) {
    menu_kit::picture(&strip->transform(), "price_icon", price_sprite, {0.5f, 0.5f}, {-70, 0}, {46, 46});
    x = 25;
  }
  price =
      menu_kit::value_label(&strip->transform(), "price", {x, 0}, menu_look::kBodyType, menu_look::kText, size.x - 80);
  return card;
}

// Fills the shop's confirmation fields and leaves the panel hidden. The veil, not the box, becomes
// ConfirmPanel, so switching it takes the dimming and the box together.
void build_confirmation(ShopHandler& shop, LocalizedTextsUpdater& texts, engine::Transform* parent) {
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(parent, "ConfirmPanel", {1000, 620}, veil);
  engine::Transform* b = &box->transform();
  menu_kit::key_label(texts.texts, b, "title", {0, -230}, menu_look::kTitleType, menu_look::kTitle,
                      "[confirm_purchase]", 940);
  menu_kit::picture(b, "gold_icon", "sc", {0.5f, 0.5f}, {-150, -90}, {110, 110});
  shop.TextGoldAmount =
      menu_kit::value_label(b, "TextGoldAmount", {60, -90}, menu_look::kTitleType, menu_look::kGold, 360);
  menu_kit::picture(b, "crystal_icon", "hc", {0.5f, 0.5f}, {-150, 60}, {90, 90});
  shop.TextCrystalCost =
      menu_kit::value_label(b, "TextCrystalCost", {60, 60}, menu_look::kHeadType, menu_look::kCrystal, 360);
  // The buttons hold a reference that is looked up at each press, so a press after the shop is
  // gone does nothing.
  engine::Ref<ShopHandler> self(&shop);
  ui::Button* cancel = menu_kit::key_button(texts.texts, b, "cancel_button", {0.5f, 0.5f}, {-220, 220}, {360, 110},
                                            menu_look::kQuietButton, "[btn_cancel]", 44);
  cancel->on_click.add([self] {
    if (ShopHandler* s = self.get()) s->close_confirmation();
  });
  ui::Button* buy = menu_kit::key_button(texts.texts, b, "confirm_button", {0.5f, 0.5f}, {220, 220}, {360, 110},
                                         menu_look::kPlayButton, "[btn_buy]", 48);
  buy->on_click.add([self] {
    if (ShopHandler* s = self.get()) s->PurchaseCoins();
  });
  menu_kit::focus_when_shown(*veil.get(), buy);
  shop.confirm_button = buy;
  shop.cancel_button = cancel;
  veil->set_active(false);
  shop.ConfirmPanel = veil;
}

// Builds the whole panel under the parent and returns its root. The text updater comes first
// because key_label and key_button enter their labels in its list, and the confirmation comes last
// so that it lies over the cards.
engine::Object* build_shop(engine::Vec3 position, engine::Transform* parent) {
  ui::RectTransform* root = ui::create_ui_object("Shop", parent, ui::RectLayout::stretch());
  root->transform().set_local_position(position);
  auto* texts = root->object().add_component<LocalizedTextsUpdater>();
  auto* shop = root->object().add_component<ShopHandler>();
  engine::Ref<ShopHandler> self(shop);
  engine::Transform* t = &root->transform();
  menu_kit::key_label(texts->texts, t, "title", {0, -380}, menu_look::kTitleType, menu_look::kTitle, "[shop]", 1400);

  menu_kit::key_label(texts->texts, t, "crystals_heading", {0, -300}, menu_look::kHeadType, menu_look::kCrystal,
                      "[diamonds]", 1200);
  for (int i = 0; i < ShopHandler::kCrystalPacks; ++i) {
    const auto at = static_cast<size_t>(i);
    // The picture grows with the pack, from 70 for the first to 120 for the sixth.
    const float icon = 70 + 10.f * static_cast<float>(i);
    // Six cards centred on the panel: the first stands at -2.5 * 290 = -725, the last at 725. At
    // 270 wide they leave gaps of 20.
    ui::Button* card =
        pack_card(t, "IAPButton_hc_" + std::to_string(i + 1), {(static_cast<float>(i) - 2.5f) * 290, -115}, {270, 270},
                  "hc", icon, menu_look::kCrystal, shop->Text_amount_hc[at], shop->Text_price_hc[at], nullptr);
    // The store is looked up at the press and not while building, so the panel can be built before
    // the store exists.
    card->on_click.add([i] {
      if (PurchasingManager* store = PurchasingManager::Sgt) store->buy(i);
    });
    shop->IAPButton_hc[at] = card;
  }
  menu_kit::key_label(texts->texts, t, "gold_heading", {0, 60}, menu_look::kHeadType, menu_look::kGold, "[coins]",
                      1200);
  for (int i = 0; i < ShopHandler::kGoldPacks; ++i) {
    const auto at = static_cast<size_t>(i);
    const float icon = 80 + 12.f * static_cast<float>(i);
    // Four cards, from -1.5 * 330 = -495 to 495. The "hc" picture goes beside the price because
    // these packs are paid in crystals.
    ui::Button* card =
        pack_card(t, "buttonCoins" + std::to_string(i + 1), {(static_cast<float>(i) - 1.5f) * 330, 240}, {300, 260},
                  "sc", icon, menu_look::kGold, shop->Text_amount_sc[at], shop->Text_price_sc[at], "hc");
    card->on_click.add([self, i] {
      if (ShopHandler* s = self.get()) s->TryPurchaseCoins(i);
    });
    shop->buttonCoins[at] = card;
  }

  ui::Button* back = menu_kit::key_button(texts->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  engine::Ref<ui::RectTransform> panel(root);
  // In the menu, going back is the menu's own business. Without a menu the panel switches itself
  // off, which runs on_disable and through it the closed callback.
  back->on_click.add([panel] {
    if (MainMenu* menu = MainMenu::Sgt)
      menu->go_back();
    else if (ui::RectTransform* p = panel.get())
      p->object().set_active(false);
  });
  build_confirmation(*shop, *texts, t);
  return &root->object();
}

}  // namespace

void register_shop_template() { engine::AssetStore::instance().register_template("Shop", build_shop); }

namespace {

// Over the run's screens and under the store's dialog.
constexpr int kRunShopOrder = 600;

// A function's static, made on first use. The reference outlives a closing, so the overlay is
// built once and shown again later.
engine::ObjectRef& run_shop_root() {
  static engine::ObjectRef root;
  return root;
}

}  // namespace

// The overlay stays in memory after it closes, so being active, not merely existing, is what
// counts as open.
ShopHandler* run_shop() {
  engine::Object* root = run_shop_root().get();
  return root && root->active_self() ? root->get_component_in_children<ShopHandler>() : nullptr;
}

// Builds the overlay when there is none or the old one was destroyed, then shows it. Calling it
// while the shop is already open changes nothing that is seen.
ShopHandler* open_run_shop() {
  engine::ObjectRef& root = run_shop_root();
  if (!root.get()) {
    engine::Object* o = engine::create_object("run_shop");
    engine::dont_destroy_on_load(o);
    auto* canvas = o->add_component<ui::Canvas>();
    canvas->sort_order = kRunShopOrder;
    canvas->follows_interface_scale = true;
    // The run beneath is dimmed and takes no presses while the shop is up.
    ui::RectTransform* veil = ui::create_ui_object("veil", &o->transform(), ui::RectLayout::stretch());
    hud::panel(veil, engine::Color{0.04f, 0.05f, 0.09f, 0.97f});
    engine::Object* panel = build_shop({}, &o->transform());
    // Shown below once it is whole, so that it fills its labels as it opens.
    panel->set_active(false);
    engine::ObjectRef self = o;
    // BACK (which finds no menu in a run) switches the panel off; the whole overlay goes with it.
    panel->get_component<ShopHandler>()->closed = [self] {
      if (engine::Object* r = self.get(); r && r->active_self()) r->set_active(false);
      if (ReviveScreen* revive = RunScreens::revive_screen()) revive->on_shop_closed();
    };
    root = o;
  }
  engine::Object* o = root.get();
  o->set_active(true);
  // BACK switches off the panel and not only the overlay, so waking the root alone would show an
  // empty veil. The children have to be switched on as well, which also runs the shop's on_enable.
  for (engine::Transform* child : o->transform().children()) child->object().set_active(true);
  engine::Log::info("Shop: opened over the run");
  return o->get_component_in_children<ShopHandler>();
}

}  // namespace vorlash
