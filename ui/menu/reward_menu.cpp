/*
 * Fills a row of prize slots from the left, one for each AddReward() call. The slots are built
 * hidden; next_slot() takes the one at counter, shows it and centres those in use again, after
 * which AddReward() writes its text and picture. DisableAllIcons() empties the row, so it has to
 * come before a new set of prizes. A prize that finds no slot left is not shown.
 */
#include "ui/menu/reward_menu.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "game/world_services.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "world/world_system.hpp"

namespace vorlash {

namespace ui = engine::ui;

void IconReward::UpdateIcon(const Picture& sprite) {
  if (ui::Image* i = icon.get()) {
    i->sprite = sprite.sprite;
    // White undoes the clear tint the by-name overload sets; a reused slot could otherwise stay
    // invisible.
    i->color = engine::Color::white();
  }
}

void IconReward::UpdateIcon(const std::string& adressableName) {
  auto* world_system = dynamic_cast<WorldSystem*>(GI::world_system);
  // Without a WorldSystem the icon keeps the picture and tint it had.
  if (!world_system) return;
  if (ui::Image* i = icon.get()) i->color = engine::Color::clear();  // until the picture arrives
  world_system->set_addressable_image_start_routine(adressableName, icon);
}

namespace {
constexpr float kSlotSpacing = 220;
}  // namespace

IconReward* RewardMenu::next_slot() {
  if (counter < 0 || static_cast<size_t>(counter) >= rewardIcons.size()) return nullptr;
  IconReward* slot = rewardIcons[static_cast<size_t>(counter)].get();
  if (!slot) return nullptr;
  slot->object().set_active(true);
  // Raised before the loop so that the new slot is placed too. Two slots land at -110 and 110,
  // three at -220, 0 and 220.
  ++counter;
  // The slots in use sit centred in the row.
  for (int32_t i = 0; i < counter; ++i)
    if (IconReward* s = rewardIcons[static_cast<size_t>(i)].get())
      if (auto* rt = s->object().get_component<ui::RectTransform>())
        rt->set_anchored_position({(static_cast<float>(i) - static_cast<float>(counter - 1) / 2) * kSlotSpacing, 0});
  return slot;
}

void RewardMenu::AddReward(const std::string& text, const Picture& sprite) {
  if (IconReward* slot = next_slot()) {
    slot->UpdateText(text);
    slot->UpdateIcon(sprite);
  }
}

void RewardMenu::AddReward(const std::string& text, const std::string& adressableName) {
  if (IconReward* slot = next_slot()) {
    slot->UpdateText(text);
    slot->UpdateIcon(adressableName);
  }
}

void RewardMenu::DisableAllIcons() {
  // Hides the slots past counter as well, so the row is empty whatever state it was in.
  for (const auto& ref : rewardIcons)
    if (IconReward* slot = ref.get()) slot->object().set_active(false);
  counter = 0;
}

RewardMenu* build_reward_menu(engine::Transform* parent, engine::Vec2 position, int slots) {
  ui::RectTransform* row =
      ui::create_ui_object("reward_row", parent, ui::RectLayout::at({0.5f, 0.5f}, position, {kSlotSpacing * 4, 200}));
  auto* menu = row->object().add_component<RewardMenu>();
  for (int i = 0; i < slots; ++i) {
    ui::RectTransform* slot = ui::create_ui_object("reward_" + std::to_string(i), &row->transform(),
                                                   ui::RectLayout::at({0.5f, 0.5f}, {}, {190, 190}));
    hud::panel(slot, menu_look::kCard, 24)->blocks_pointers = false;
    auto* reward = slot->object().add_component<IconReward>();
    reward->icon = menu_kit::picture(&slot->transform(), "icon", "", {0.5f, 0.5f}, {0, -25}, {100, 100});
    reward->value =
        menu_kit::value_label(&slot->transform(), "value", {0, 55}, menu_look::kBodyType, menu_look::kText, 180);
    // The order here is the order in which prizes fill the row.
    menu->rewardIcons.emplace_back(reward);
    slot->object().set_active(false);
  }
  return menu;
}

}  // namespace vorlash
