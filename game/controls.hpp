#pragma once
// Which keys play the hero: up to three keys per action, rebound on the settings screen. Binding a
// key that another action holds swaps the two, so no key ever does two things and no action is
// left without the key it had. The pad's buttons are fixed.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/input.hpp"

namespace vorlash {

enum class Action : uint8_t { RunLeft, RunRight, Jump, Drop, Power1, Power2, Power3, Pause, Count };
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);
inline constexpr size_t kKeysPerAction = 3;

// "run_left", ... as the settings file names them.
std::string_view action_name(Action action);
std::optional<Action> action_from_name(std::string_view name);
// The localisation key of an action's caption ("[action_left]").
std::string_view action_text_key(Action action);

struct KeyBindings {
  using Slots = std::array<std::optional<engine::Key>, kKeysPerAction>;
  std::array<Slots, kActionCount> keys{};

  static KeyBindings defaults();

  const Slots& of(Action action) const { return keys[static_cast<size_t>(action)]; }
  // Puts `key` in slot `slot` of `action`. Where another slot holds it, that slot takes the key
  // this slot held (possibly none).
  void bind(Action action, size_t slot, engine::Key key);
  // Empties a slot (a key that may not be bound, or a cleared one).
  void clear(Action action, size_t slot);
  // The first key of an action (for hints), if any.
  std::optional<engine::Key> first(Action action) const;
  // The key that plays `action` for something pressing keys in the player's place (the bot): the
  // first bound one, or the default one when the player left the action without a key.
  engine::Key key_for(Action action) const;
  // The action a key plays, if any.
  std::optional<Action> action_of(engine::Key key) const;
  bool operator==(const KeyBindings&) const = default;
};

// Keys the menus keep for themselves or that belong to the window: never bound to an action.
bool is_reserved_key(engine::Key key);

// The bindings in force, and what play reads through them.
struct Controls {
  static inline KeyBindings bindings = KeyBindings::defaults();

  static bool held(Action action);
  static bool went_down(Action action);
  static bool went_up(Action action);
};

}  // namespace vorlash
