/*
 * Works through a list of purchases as a state machine advanced by tick(), with next_ naming the
 * item and step_ how far it has come. Each tick first releases a held press or answers an ad, then
 * waits out loading and settling, and only then runs one step of the item. A step presses at most
 * one button, and before_ keeps the value the purchase should raise. The item ends in finish() or
 * give_up(), which both move to the next item and reset step_ to Open.
 */
#include "bot/purchase_script.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/purchasing_manager.hpp"
#include "game/talents.hpp"
#include "services/ad_manager.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/store_dialog.hpp"
#include "ui/menu/talents_screen.hpp"

namespace vorlash {
namespace {

// After a press on tick T, T+1 sends the release and T+2 to T+6 count 6 down to 1, so the next
// step runs on T+7.
constexpr int kSettleTicks = 6;
constexpr int kPointer = 2;  // apart from the bot's own presses

// Depth-first search below root, which is not tested itself. A child with the right name but no
// Button does not end the search; its own children are looked through next.
engine::ui::Button* named(const engine::Object& root, std::string_view name) {
  for (engine::Transform* child : root.transform().children()) {
    if (child->object().name == name)
      if (auto* b = child->object().get_component<engine::ui::Button>()) return b;
    if (engine::ui::Button* b = named(child->object(), name)) return b;
  }
  return nullptr;
}

// Tests the same centre point that press() will use, so a panel lying over the button makes it
// unreachable.
bool reachable(const engine::ui::Button* b) {
  auto* rt = b ? b->object().get_component<engine::ui::RectTransform>() : nullptr;
  return rt && b->interactable && b->object().active_in_hierarchy() &&
         engine::ui::Canvas::press_receiver_at(rt->rect().center()) == &b->object();
}

}  // namespace

// Names must match exactly, with no trimming. Empty text, a doubled comma or a trailing one gives
// an empty name and fails the whole list. Pack numbers count from 1 in the text and from 0 in
// BuyItem: goldpack2 becomes pack 1.
std::optional<std::vector<BuyItem>> parse_buy_items(const std::string& text, std::string& error) {
  std::vector<BuyItem> items;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(start, end - start);
    std::optional<BuyItem> item;
    if (name == "talent") item = BuyItem{BuyItem::Kind::Talent};
    if (name == "refill") item = BuyItem{BuyItem::Kind::Refill};
    if (name == "refill-ad") item = BuyItem{BuyItem::Kind::RefillAd};
    for (int i = 0; i < ShopHandler::kGoldPacks; ++i)
      if (name == fmt::format("goldpack{}", i + 1)) item = BuyItem{BuyItem::Kind::GoldPack, i};
    for (int i = 0; i < ShopHandler::kCrystalPacks; ++i)
      if (name == fmt::format("hcpack{}", i + 1)) item = BuyItem{BuyItem::Kind::CrystalPack, i};
    if (!item) {
      // The ranges in this message are written by hand, while the loops above follow ShopHandler's
      // constants; change them together.
      error = fmt::format("'{}' is not an item (talent, goldpack1 to goldpack4, hcpack1 to hcpack6, refill, refill-ad)",
                          name);
      return std::nullopt;
    }
    items.push_back(*item);
    start = end + 1;
  }
  return items;
}

std::string item_name(const BuyItem& item) {
  switch (item.kind) {
    case BuyItem::Kind::Talent: return "talent";
    case BuyItem::Kind::GoldPack: return fmt::format("goldpack{}", item.pack + 1);
    case BuyItem::Kind::CrystalPack: return fmt::format("hcpack{}", item.pack + 1);
    case BuyItem::Kind::Refill: return "refill";
    case BuyItem::Kind::RefillAd: return "refill-ad";
  }
  return "?";
}

// Only answer_ad() is called on ads_, and it consults no policy, so the default ones do.
PurchaseScript::PurchaseScript(std::vector<BuyItem> items) : items_(std::move(items)), ads_(ScreenPolicies{}) {}

// On false nothing was queued and neither lift_ nor wait_ changed, so the caller can give the item
// up at once.
bool PurchaseScript::press(engine::ui::Button* button) {
  if (!reachable(button)) return false;
  held_at_ = button->object().get_component<engine::ui::RectTransform>()->rect().center();
  engine::Input::queue_pointer({engine::PointerPhase::Down, kPointer, held_at_});
  lift_ = true;
  wait_ = kSettleTicks;
  return true;
}

bool PurchaseScript::let_go() {
  if (!lift_) return false;
  lift_ = false;
  engine::Input::queue_pointer({engine::PointerPhase::Up, kPointer, held_at_});
  return true;
}

// The name is read before next_ moves on, or the following item would be logged.
void PurchaseScript::give_up(const std::string& why) {
  const std::string name = item_name(items_[next_]);
  engine::Log::infof("BUY: {} not bought: {}", name, why);
  not_bought_.push_back(name);
  ++next_;
  step_ = Step::Open;
}

void PurchaseScript::finish() {
  const std::string name = item_name(items_[next_]);
  engine::Log::infof("BUY: {} bought", name);
  bought_.push_back(name);
  ++next_;
  step_ = Step::Open;
}

// Takes several calls: back to the main screen first, then the opener, then true once the screen
// is current. False can also mean that give_up() has already moved to the next item, so callers
// must leave step_ alone on false.
bool PurchaseScript::open_screen(int screen) {
  MainMenu& menu = *MainMenu::Sgt;
  if (menu.current_screen() == screen) return true;
  if (menu.current_screen() != static_cast<int>(MenuScreenIndex::main)) {
    menu.go_back();  // as Escape does
    wait_ = kSettleTicks;
    return false;
  }
  const char* opener = screen == static_cast<int>(MenuScreenIndex::talents) ? "talents_button"
                       : screen == static_cast<int>(MenuScreenIndex::shop)  ? "shop_button"
                                                                            : "lives_button";
  if (!press(named(menu.object(), opener))) give_up("its screen cannot be reached");
  return false;
}

void PurchaseScript::tick() {
  if (done()) return;
  // Down and Up must fall on different ticks, so a release uses up the whole tick.
  if (let_go() || ads_.answer_ad()) return;
  MainMenu* menu = MainMenu::Sgt;
  // These waits come before the countdown below, so wait_ stands still during a load or an ad.
  if (!menu || GI::loading_count != 0 || GI::is_loading || AdManager::ad_in_progress()) return;
  if (!started_) {
    // The main screen takes input, no panel over it.
    if (!reachable(named(menu->object(), "play_button"))) return;
    started_ = true;
    wait_ = kSettleTicks;
  }
  if (wait_ > 0 && --wait_ > 0) return;
  step_item(items_[next_]);
}

// Talents go Open, Press, Confirm; packs go through all four steps; refills skip Confirm. Open
// runs again on every call until the screen is up, so its affordability checks are repeated as
// well.
void PurchaseScript::step_item(const BuyItem& item) {
  MainMenu& menu = *MainMenu::Sgt;
  switch (item.kind) {
    case BuyItem::Kind::Talent: {
      TalentsScreen* screen = menu.talents_screen.get();
      if (step_ == Step::Open) {
        if (GI::player_level < 1) return give_up("the talents open after the first level");
        if (!TalentsScreen::can_purchase_talent())
          return give_up(fmt::format("{} gold is short of {}", GI::gold, next_talent_price()));
        if (open_screen(static_cast<int>(MenuScreenIndex::talents))) step_ = Step::Press;
        return;
      }
      if (step_ == Step::Press) {
        // Taken just before the press, so that only a rise caused from here on counts as bought.
        before_ = static_cast<int32_t>(talent_total());
        if (!press(screen->UpgradeButton.get())) return give_up("UPGRADE cannot be pressed");
        step_ = Step::Confirm;
        return;
      }
      // The result is judged only once the animation is over; until then each settled step presses
      // skip again.
      if (screen->animating()) {
        press(screen->animation_skip.get());
        return;
      }
      return talent_total() > before_ ? finish() : give_up("the purchase did not go through");
    }
    case BuyItem::Kind::GoldPack:
    case BuyItem::Kind::CrystalPack: {
      const bool gold = item.kind == BuyItem::Kind::GoldPack;
      if (step_ == Step::Open) {
        // Stays in Open while the shop screen is current but ShopHandler::Sgt is still null.
        if (open_screen(static_cast<int>(MenuScreenIndex::shop)) && ShopHandler::Sgt) step_ = Step::Press;
        return;
      }
      ShopHandler* shop = ShopHandler::Sgt;
      if (!shop) return give_up("the shop closed");
      if (step_ == Step::Press) {
        engine::ui::Button* card = gold ? shop->buttonCoins[static_cast<size_t>(item.pack)].get()
                                        : shop->IAPButton_hc[static_cast<size_t>(item.pack)].get();
        // A greyed-out card gets its own reason here; a null one falls through to press(), which
        // refuses it.
        if (card && !card->interactable)
          return give_up(
              gold ? fmt::format("{} crystals are short of {}", GI::crystals, ShopHandler::gold_pack_price(item.pack))
                   : std::string("the store does not sell it"));
        // A gold pack is judged by the gold balance, a crystal pack by the count of successful
        // purchases rather than by crystals.
        before_ = gold ? GI::gold : GI::sucessfullPurchases;
        if (!press(card)) return give_up("its button cannot be pressed");
        step_ = Step::Confirm;
        return;
      }
      if (step_ == Step::Confirm) {
        engine::ui::Button* buy = nullptr;
        if (gold && shop->confirming()) buy = shop->confirm_button.get();
        if (!gold)
          if (StoreDialog* dialog = StoreDialog::asking()) buy = dialog->buy_button.get();
        // Set before the press because give_up() resets step_ to Open, which must win. With no
        // confirmation showing, nothing is pressed and Finish judges by before_ alone.
        step_ = Step::Finish;
        if (buy && !press(buy)) return give_up("BUY cannot be pressed");
        return;
      }
      const bool got = gold ? GI::gold > before_ : GI::sucessfullPurchases > before_;
      return got ? finish() : give_up("the purchase did not go through");
    }
    case BuyItem::Kind::Refill:
    case BuyItem::Kind::RefillAd: {
      const bool ad = item.kind == BuyItem::Kind::RefillAd;
      RefillLivesScreen* screen = menu.refill_lives_screen.get();
      if (step_ == Step::Open) {
        // Refusals are decided before open_screen(), so an item that cannot be bought presses no
        // button.
        if (GI::lives >= GI::config.max_recharging_lives) return give_up("the lives are full");
        if (!ad && GI::crystals < screen->CostLifeInCrystals)
          return give_up(fmt::format("{} crystals are short of {}", GI::crystals, screen->CostLifeInCrystals));
        if (ad && !AdManager::rewarded_video_available()) return give_up("no video is ready");
        if (open_screen(static_cast<int>(MenuScreenIndex::refill_lives))) step_ = Step::Press;
        return;
      }
      if (step_ == Step::Press) {
        before_ = GI::lives;
        if (!press(ad ? screen->ButtonWatchAd.get() : screen->ButtonFulfillLives.get()))
          return give_up("its button cannot be pressed");
        // For a video, tick() holds this step back until the ad is closed. Any gain then counts:
        // lives going from 2 to 3 is enough.
        step_ = Step::Finish;
        return;
      }
      return GI::lives > before_ ? finish() : give_up("no life came of it");
    }
  }
}

}  // namespace vorlash
