#include "bot/perk_picker.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/player.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_ui.hpp"

namespace vorlash {

std::optional<PerkPolicy> perk_policy_from_name(std::string_view name) {
  if (name == "wait") return PerkPolicy::Wait;
  if (name == "first") return PerkPolicy::First;
  return std::nullopt;
}

void PerkPicker::update() {
  if (lift_next_) {
    lift_next_ = false;
    engine::Input::queue_pointer({engine::PointerPhase::Up, 1, held_at_});
    return;
  }
  if (policy != PerkPolicy::First) return;
  LevelUpScreen* menu = run_ui().level_up_menu.get();
  if (!menu || menu->state() != LevelUpScreen::State::Choosing || menu->option_count == 0) return;
  engine::Object* slot = menu->slots[0].root;
  auto* rt = slot ? slot->get_component<engine::ui::RectTransform>() : nullptr;
  if (!rt) return;
  held_at_ = rt->rect().center();
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, held_at_});
  lift_next_ = true;
  ++presses;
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
