/*
 * Answers an open offer with a synthetic pointer press at the centre of a control. Each press
 * spans two updates: one queues Down and records the point, the next queues Up there and does
 * nothing else. The merchant's answer is tried before the roulette's first slot, and an offer that
 * stays open is pressed again on the update after the release.
 */
#include "bot/perk_picker.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_ui.hpp"

namespace vorlash {

namespace {

bool pressable(const engine::ui::Button* b) { return b && b->interactable && b->object().active_in_hierarchy(); }

}  // namespace

// A ready video whose button cannot be pressed still falls through to skip.
engine::ui::Button* merchant_answer(const LevelUpScreen& merchant) {
  if (merchant.state() != LevelUpScreen::State::Merchant) return nullptr;
  if (pressable(merchant.continueButton)) return merchant.continueButton;
  if (AdManager::rewarded_video_available() && pressable(merchant.adButton)) return merchant.adButton;
  return pressable(merchant.skipButton) ? merchant.skipButton : nullptr;
}

std::optional<PerkPolicy> perk_policy_from_name(std::string_view name) {
  if (name == "wait") return PerkPolicy::Wait;
  if (name == "first") return PerkPolicy::First;
  return std::nullopt;
}

void PerkPicker::update() {
  // The release comes before the policy and screen checks, so Down gets its Up even if the offer
  // closed in between.
  if (lift_next_) {
    lift_next_ = false;
    engine::Input::queue_pointer({engine::PointerPhase::Up, 1, held_at_});
    return;
  }
  if (policy != PerkPolicy::First) return;
  if (LevelUpScreen* merchant = run_ui().merchant_menu.get())
    if (engine::ui::Button* answer = merchant_answer(*merchant)) return press(&answer->object());
  LevelUpScreen* menu = run_ui().level_up_menu.get();
  if (!menu || menu->state() != LevelUpScreen::State::Choosing || menu->option_count == 0) return;
  press(menu->slots[0].root);
}

void PerkPicker::press(engine::Object* target) {
  auto* rt = target ? target->get_component<engine::ui::RectTransform>() : nullptr;
  if (!rt) return;
  // Up is sent to this stored point, wherever the target has moved since. Without a RectTransform
  // nothing is queued and no release is owed.
  held_at_ = rt->rect().center();
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, held_at_});
  lift_next_ = true;
}

PerkPicker* install_perk_picker(PerkPolicy policy) {
  if (policy == PerkPolicy::Wait) return nullptr;
  engine::Object* o = engine::create_object("perk_picker");
  engine::dont_destroy_on_load(o);
  auto* picker = o->add_component<PerkPicker>();
  picker->policy = policy;
  return picker;
}

}  // namespace vorlash
