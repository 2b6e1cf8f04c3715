/*
 * Asks the player to confirm a store purchase and passes the yes or no to a callback.
 * StoreDialogs::ask builds the dialog on first use and calls open, which keeps the callback and
 * shows the panel; the buttons, or the shop's Escape handling, end in answer, which hides the
 * panel and then calls back. Whether the panel is switched on is the state that open, answer and
 * asking all test, so one question is up at a time. built() shares the dialog with callers that
 * have no StoreDialogs at hand.
 */
#include "ui/menu/store_dialog.hpp"

#include <utility>

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/purchasing_manager.hpp"
#include "services/purchases/store_catalogue.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

namespace {

// Over the menus and the run's screens, under the advertisements and the loading screen.
constexpr int kStoreCanvasOrder = 900;

// "140 CRYSTALS" for a pack the game knows, else the store's identifier.
std::string product_name(const std::string& id) {
  const std::string pack = pack_of_product(id);
  // An identifier that belongs to no pack is shown as it is, which also keeps back() below from
  // being called on an empty string.
  if (pack.empty()) return id;
  // The pack's last character is its number counted from 1: a name ending in '3' gives index 2.
  // This holds only for numbers of one digit.
  const int index = pack.back() - '1';
  return I18N::get_filled("[store_pack]", std::to_string(PurchasingManager::pack_crystals(index)));
}

// Empty until the first question, so asking() gives null before then without building anything.
engine::Ref<StoreDialog>& built() {
  static engine::Ref<StoreDialog> dialog;
  return dialog;
}

// Builds the dialog hidden on a root that survives scene loads. The component sits on the root and
// not on the panel, so it stays enabled while the panel is off.
StoreDialog* build_store_dialog() {
  engine::Object* root = engine::create_object("store_dialog");
  engine::dont_destroy_on_load(root);
  auto* canvas = root->add_component<ui::Canvas>();
  canvas->sort_order = kStoreCanvasOrder;
  canvas->follows_interface_scale = true;
  auto* dialog = root->add_component<StoreDialog>();
  auto* texts = root->add_component<LocalizedTextsUpdater>();
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(&root->transform(), "panel", {1000, 640}, veil);
  engine::Transform* b = &box->transform();
  menu_kit::key_label(texts->texts, b, "title", {0, -240}, menu_look::kTitleType, menu_look::kTitle,
                      "[confirm_purchase]", 940);
  menu_kit::picture(b, "icon", "hc", {0.5f, 0.5f}, {0, -110}, {120, 120});
  dialog->product_text = menu_kit::value_label(b, "product", {0, 0}, menu_look::kHeadType, menu_look::kCrystal, 900);
  dialog->price_text = menu_kit::value_label(b, "price", {0, 80}, menu_look::kTitleType, menu_look::kText, 900);
  menu_kit::key_label(texts->texts, b, "note", {0, 145}, menu_look::kSmallType, menu_look::kSoftText, "[store_note]",
                      900);
  engine::Ref<StoreDialog> self(dialog);
  ui::Button* cancel = menu_kit::key_button(texts->texts, b, "cancel_button", {0.5f, 0.5f}, {-220, 240}, {360, 110},
                                            menu_look::kQuietButton, "[btn_cancel]", 44);
  cancel->on_click.add([self] {
    if (StoreDialog* d = self.get()) d->answer(false);
  });
  ui::Button* buy = menu_kit::key_button(texts->texts, b, "buy_button", {0.5f, 0.5f}, {220, 240}, {360, 110},
                                         menu_look::kPlayButton, "[btn_buy]", 48);
  buy->on_click.add([self] {
    if (StoreDialog* d = self.get()) d->answer(true);
  });
  menu_kit::focus_when_shown(*veil.get(), buy);
  dialog->buy_button = buy;
  dialog->cancel_button = cancel;
  dialog->panel = veil;
  veil->set_active(false);
  return dialog;
}

}  // namespace

// A question already up is kept: the new one is refused with false and its callback is dropped
// without being called, so the caller has to handle that result itself.
bool StoreDialog::open(const StoreProduct& product, std::function<void(bool)> answer) {
  if (is_open()) return false;
  answer_ = std::move(answer);
  product_text.set(product_name(product.id));
  price_text.set(product.localized_price);
  if (engine::Object* p = panel.get()) p->set_active(true);
  if (auto* texts = object().get_component<LocalizedTextsUpdater>()) texts->update_all_texts();
  return true;
}

bool StoreDialog::is_open() const {
  const engine::Object* p = panel.get();
  return p && p->active_self();
}

// Counts only while the panel is up, so a press that comes after the answer does not call back a
// second time.
void StoreDialog::answer(bool buy) {
  if (!is_open()) return;
  // Hidden before the callback runs; otherwise open would still see a question up and refuse one
  // asked from inside the callback.
  if (engine::Object* p = panel.get()) p->set_active(false);
  // Taken first: the answer may ask again.
  std::function<void(bool)> reply = std::exchange(answer_, {});
  if (reply) reply(buy);
}

StoreDialog* StoreDialog::asking() {
  StoreDialog* d = built().get();
  return d && d->is_open() ? d : nullptr;
}

bool StoreDialogs::ask(const StoreProduct& product, std::function<void(bool buy)> answer) {
  // One assignment sets both references, so asking() finds the same dialog that this object opens.
  if (!dialog_) built() = dialog_ = build_store_dialog();
  return dialog_->open(product, std::move(answer));
}

bool StoreDialogs::is_open() const { return dialog_ && dialog_->is_open(); }

}  // namespace vorlash
