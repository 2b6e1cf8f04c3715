#pragma once
// The base of every menu screen: a component on the screen's root object with the labels that
// hold localisation keys. show and hide are the screen's own ways in and out (an animation, a
// panel's extra work); the immediate forms just switch the object and relocalise it.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"

namespace vorlash {

class MenuScreen : public engine::Component {
 public:
  // Labels whose text is a localisation key, localised whenever the screen updates.
  std::vector<engine::Ref<engine::ui::Text>> texts;
  // Another screen; nothing reads it.
  engine::ObjectRef menuScreen;

  virtual void hide() {}
  virtual void show() {}
  virtual void update_menu() { update_all_texts(); }

  void hide_immediately() { object().set_active(false); }
  void show_immediately() {
    update_menu();
    object().set_active(true);
  }
  void update_all_texts();
  bool is_shown() const { return object().active_self(); }
};

// The six full screens of the menu, by the index change_to_screen takes.
enum class MenuScreenIndex : int { main = 0, campaign = 1, talents = 2, shop = 3, settings = 4, refill_lives = 5 };
inline constexpr int kMenuScreenCount = 6;
// The name each screen reports when it is switched to.
inline constexpr std::array<std::string_view, kMenuScreenCount> kMenuScreenNames = {
    "main_screen", "campaign", "talents", "shop", "settings", "refill_lives"};

std::optional<int> menu_screen_index(std::string_view name);
inline bool is_menu_screen_name(std::string_view name) { return menu_screen_index(name).has_value(); }

}  // namespace vorlash
