/*
 * Gathers the state of the menu into one ordered JSON object, read from the live menu, its screens
 * and a few game-wide values. menu_report starts from the current MainMenu and adds a section per
 * area, leaving the shop, store and refill details to shop_report. A section whose screen does not
 * exist is left out, whereas the panels, shop and results entries are present whenever there is a
 * menu.
 */
#include "ui/menu/menu_report.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "game/purchasing_manager.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/store_dialog.hpp"
#include "ui/menu/talents_screen.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace vorlash {
namespace {

// Asks for the whole chain of parents: a panel switched on under a hidden parent counts as not
// shown, and so does an empty reference.
bool shown(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.get();
  return o && o->active_in_hierarchy();
}

template <class T>
bool shown(const engine::Ref<T>& ref) {
  const T* c = ref.get();
  return c && c->object().active_in_hierarchy();
}

// True only for a button that exists, is interactable and is visible; one that is shown but
// disabled gives false.
bool usable(const engine::Ref<engine::ui::Button>& b) {
  const engine::ui::Button* button = b.get();
  return button && button->interactable && button->object().active_in_hierarchy();
}

// Needs a non-null menu, which menu_report has checked before calling. Without a shop handler the
// cost, amount and pack entries are missing rather than zero, so read "open" first.
nlohmann::ordered_json shop_report(const MainMenu* menu) {
  nlohmann::ordered_json r;
  const ShopHandler* shop = ShopHandler::Sgt;
  r["open"] = shop != nullptr;
  r["confirm_panel"] = shop && shop->confirming();
  if (shop) {
    r["crystals_cost"] = shop->CrystalsCost;
    r["gold_amount"] = shop->GoldAmount;
    nlohmann::ordered_json gold = nlohmann::ordered_json::array(), crystals = nlohmann::ordered_json::array();
    for (const auto& b : shop->buttonCoins) gold.push_back(usable(b));
    // Button and price are matched by index, so Text_price_hc must have at least as many entries
    // as IAPButton_hc.
    for (size_t i = 0; i < shop->IAPButton_hc.size(); ++i)
      crystals.push_back({{"enabled", usable(shop->IAPButton_hc[i])}, {"price", shop->Text_price_hc[i].get()}});
    r["gold_packs"] = gold;
    r["crystal_packs"] = crystals;
  }
  // Outside the block above, so the dialog is reported even while the shop is closed.
  r["store_dialog"] = StoreDialog::asking() != nullptr;
  if (const PurchasingManager* store = PurchasingManager::Sgt)
    r["store"] = {{"initialized", store->initialized()},
                  {"orders_granted", store->journal().granted_count()},
                  {"orders_pending", store->journal().pending().size()},
                  {"purchases_failed", store->purchases_failed()}};
  // Present whenever the screen exists, even hidden; its "shown" entry tells the two apart.
  if (const RefillLivesScreen* refill = menu->refill_lives_screen.get())
    r["refill"] = {{"shown", refill->is_shown()},
                   {"refill_button", usable(refill->ButtonFulfillLives)},
                   {"ad_button", usable(refill->ButtonWatchAd)},
                   {"cost", refill->CostLifeInCrystals}};
  return r;
}

}  // namespace

// Without a menu the result is JSON null, not an empty object, so callers test for that before
// looking up a key.
nlohmann::ordered_json menu_report() {
  const MainMenu* menu = MainMenu::Sgt;
  if (!menu) return nullptr;
  nlohmann::ordered_json r;
  // The screen's enum value is the index, so kMenuScreenNames has to keep the order of the enum.
  r["current_screen"] = kMenuScreenNames[static_cast<size_t>(menu->current_screen())];
  r["previous_screens"] = menu->previous_screens();
  nlohmann::ordered_json panels = nlohmann::ordered_json::array();
  // Open panels are listed in the order of this table, not in the order they were opened; with
  // none open the array is empty.
  const std::pair<const char*, bool> open[] = {
      {"terms_of_service", shown(menu->terms_of_service)},
      {"wellDone", shown(menu->wellDone)},
      {"wellDone_tutorial", shown(menu->wellDone_tutorial)},
      {"NewLevel", shown(menu->NewLevel)},
      {"UnlockPerksAfterWorld1", shown(menu->UnlockPerksAfterWorld1)},
      {"UnlockPerksAfterWorld2", shown(menu->UnlockPerksAfterWorld2)},
      {"UnlockPerksAfterWorld3", shown(menu->UnlockPerksAfterWorld3)},
      {"ad_advise", shown(menu->ad_advise)},
  };
  for (const auto& [name, is_open] : open)
    if (is_open) panels.push_back(name);
  r["panels"] = panels;
  r["top_bar"] = {{"lives", menu->lives.get()},
                  {"timer", menu->lives_timer.get()},
                  {"crystals", menu->crystals.get()},
                  {"gold", menu->gold.get()}};
  if (const MainScreen* main = menu->main_screen.get())
    r["main_screen"] = {{"level", main->level.get()},
                        {"experience", main->xp.get()},
                        {"zone", main->zone.get()},
                        {"world", main->level_name.get()},
                        {"bar_animations", main->running_bar_animations()},
                        {"bar_animations_started", main->started_bar_animations()},
                        {"stars_flying", ExpAnimator::flying()}};
  // world_in_view counts from zero, so the first world is reported as 1. The world_to_play entry
  // further down is written as stored, with nothing added.
  if (const CampaignScreen* campaign = menu->campaign_screen.get())
    r["campaign"] = {{"world_in_view", campaign->world_in_view() + 1}, {"title", campaign->title.get()}};
  if (const TalentsScreen* talents = menu->talents_screen.get()) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    // Levels follow the talents' own order; each index is translated first because GI::upgrades is
    // indexed by upgrade, not by talent.
    for (int i = 0; i < TalentsScreen::kTalents; ++i)
      levels.push_back(GI::upgrades[static_cast<size_t>(TalentsScreen::talent_i_to_upgrade(i))]);
    // Indexed by the phase's enum value: a new phase needs its name here at the same position, or
    // the lookup runs past the end.
    constexpr const char* kPhases[] = {"idle", "roulette", "indication"};
    r["talents"] = {{"levels", levels},
                    {"price_label", talents->cost_btn_text.get()},
                    {"selected_talent", talents->SelectedTalent},
                    {"animation_phase", kPhases[static_cast<int>(talents->animation_phase())]},
                    {"highlighted_tile", talents->highlighted_tile()},
                    {"can_purchase", TalentsScreen::can_purchase_talent()}};
  }
  r["shop"] = shop_report(menu);
  // From here on this counter hides the shown() helpers, so visibility checks belong above it. The
  // totals span both results panels: 2 showings of one and 1 of the other give 3.
  int shown = 0, closed = 0;
  for (const WellDoneScreen* panel : {menu->wellDone.get(), menu->wellDone_tutorial.get()})
    if (panel) {
      shown += panel->shown_count;
      closed += panel->closed_count;
    }
  r["results"] = {{"shown", shown}, {"closed", closed}};
  r["world_to_play"] = GI::world_to_play;
  if (const engine::ui::RectTransform* safe = menu->safe_area.get()) {
    engine::Rect area = safe->rect();
    // Two corners, minimum then maximum, not a position and a size.
    r["safe_area"] = {area.min.x, area.min.y, area.max.x, area.max.y};
  }
  return r;
}

}  // namespace vorlash
