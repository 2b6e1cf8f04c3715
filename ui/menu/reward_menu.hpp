#pragma once
// The row of prizes on the new-level screen: a few slots, each a picture with its amount. A slot's
// picture is either one the menu already has or one loaded by name (a power's picture).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

// A picture the menu holds (by sprite name), as opposed to one loaded by address.
struct Picture {
  std::string sprite;
};

class IconReward : public engine::Component {
 public:
  hud::ShadowText value;  // the amount and its shadow
  engine::Ref<engine::ui::Image> icon;

  void UpdateIcon(const Picture& sprite);
  void UpdateIcon(const std::string& adressableName);
  void UpdateText(const std::string& text) { value.set(text); }
};

class RewardMenu : public engine::Component {
 public:
  Picture hc_sprite{"hc"}, sc_sprite{"sc"}, live_sprite{"life"};
  std::vector<engine::Ref<IconReward>> rewardIcons;
  int32_t counter = 0;

  void AddReward(const std::string& text, const Picture& sprite);
  void AddReward(const std::string& text, const std::string& adressableName);
  void DisableAllIcons();

 private:
  IconReward* next_slot();
};

// Builds a row of `slots` under `parent`, centred on `position`.
RewardMenu* build_reward_menu(engine::Transform* parent, engine::Vec2 position, int slots);

}  // namespace vorlash
