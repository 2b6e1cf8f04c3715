// What the tutorial's panels say for each device: the table's touch texts, the player's own keys as
// bound on the settings screen, the pad's controls; and the touch text where the player left an
// action without a key, since its on-screen control still works.
#include <gtest/gtest.h>

#include "game/controls.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/tutorial_hints.hpp"

namespace {

using engine::Key;
using engine::ui::InputKind;
using vorlash::Action;
using vorlash::KeyBindings;
using vorlash::tutorial_hint;
using vorlash::Tutorial_State;

// The tests call tutorial_hint directly, without a menu or a player: a panel, a device and, where
// it matters, a set of key bindings go in, and a pair of texts comes out.
class TutorialHints : public ::testing::Test {
 protected:
  // The expected texts come from the language table, so it is loaded before each test.
  void SetUp() override { vorlash::I18N::init_i18n_data(); }
};

TEST_F(TutorialHints, TouchShowsTheTablesTextsOnEveryPanel) {
  const std::pair<Tutorial_State, const char*> panels[] = {
      {Tutorial_State::TUTORIAL_START, "HOLD YOUR DEVICE LIKE THIS!"},
      {Tutorial_State::MOVE, "USE THE LEFT SIDE OF THE SCREEN TO MOVE"},
      {Tutorial_State::GO_TO_EXIT, "MOVE TO THE MAGIC PORTAL TO WIN"},
      {Tutorial_State::JUMP, "PRESS THE RIGHT BUTTON TO JUMP"},
      {Tutorial_State::HOLD_JUMP, "THE LONGER YOU HOLD, THE HIGHER YOU WILL JUMP"},
      {Tutorial_State::DOUBLE_JUMP, "PRESS TWICE TO PERFORM A DOUBLE JUMP"},
      {Tutorial_State::SHOOT, "YOU SHOOT AUTOMATICALLY AT THE NEAREST ENEMY"},
      {Tutorial_State::PORTAL_OPEN, "THE PORTAL ONLY OPENS WHEN\nALL ENEMIES ARE DEFEATED"},
      {Tutorial_State::UP_PLATFORM, "YOU CAN JUMP THROUGH WOODEN PLATFORMS"},
      {Tutorial_State::FALL_PLATFORM, "SWIPE DOWN TO DROP\nFROM WOODEN PLATFORMS"},
  };
  // The bindings argument is left to its default here, since the touch texts do not depend on it.
  for (const auto& [state, text] : panels) {
    EXPECT_EQ(tutorial_hint(state, InputKind::Touch).first, text);
    // A panel that names no control reads the same on the keyboard.
    const bool names_a_control = state == Tutorial_State::TUTORIAL_START || state == Tutorial_State::MOVE ||
                                 state == Tutorial_State::JUMP || state == Tutorial_State::DOUBLE_JUMP ||
                                 state == Tutorial_State::FALL_PLATFORM;
    // The comparison works both ways: a panel that names a control must change with the device, as
    // JUMP does from the right button to W, UP OR SPACE, and one that names none, such as
    // HOLD_JUMP, must not change.
    EXPECT_EQ(tutorial_hint(state, InputKind::Keys).first == text, !names_a_control) << text;
  }
  EXPECT_EQ(tutorial_hint(Tutorial_State::TUTORIAL_START, InputKind::Touch).second, "TAP TO CONTINUE");
  EXPECT_EQ(tutorial_hint(Tutorial_State::MOVE, InputKind::Touch).second, "");
}

TEST_F(TutorialHints, KeysAndPadNameWhatThePlayerPresses) {
  // Jump ends up with K alone, as its other two slots are cleared, so the list shrinks to one key
  // without a comma or an OR.
  KeyBindings rebound = KeyBindings::defaults();
  rebound.bind(Action::Jump, 0, Key::K);
  rebound.clear(Action::Jump, 1);
  rebound.clear(Action::Jump, 2);
  // Run keys are paired slot by slot: J in slot 0 meets D, LEFT meets RIGHT in slot 1, and Q in
  // slot 2 has no partner, which gives "J / D, LEFT / RIGHT OR Q".
  rebound.bind(Action::RunLeft, 0, Key::J);
  rebound.bind(Action::RunLeft, 2, Key::Q);  // a third left key with no right one beside it
  KeyBindings no_jump = KeyBindings::defaults();
  // Every slot has to be cleared, since one remaining key would be named in place of the touch
  // text.
  for (size_t slot = 0; slot < vorlash::kKeysPerAction; ++slot) no_jump.clear(Action::Jump, slot);
  struct Case {
    const char* name;
    Tutorial_State state;
    InputKind device;
    // The pad row for jump is given no_jump on purpose: the pad's text still names A, so an empty
    // key list does not send the pad to the touch text.
    KeyBindings keys;
    const char* first;
  } cases[] = {
      {"move", Tutorial_State::MOVE, InputKind::Keys, KeyBindings::defaults(), "PRESS A / D OR LEFT / RIGHT TO MOVE"},
      {"jump", Tutorial_State::JUMP, InputKind::Keys, KeyBindings::defaults(), "PRESS W, UP OR SPACE TO JUMP"},
      {"double jump", Tutorial_State::DOUBLE_JUMP, InputKind::Keys, KeyBindings::defaults(),
       "PRESS W, UP OR SPACE TWICE TO PERFORM A DOUBLE JUMP"},
      {"drop", Tutorial_State::FALL_PLATFORM, InputKind::Keys, KeyBindings::defaults(),
       "PRESS S OR DOWN TO DROP\nFROM WOODEN PLATFORMS"},
      {"start", Tutorial_State::TUTORIAL_START, InputKind::Keys, KeyBindings::defaults(), "HANDS ON THE KEYS!"},
      {"rebound jump", Tutorial_State::JUMP, InputKind::Keys, rebound, "PRESS K TO JUMP"},
      {"rebound run", Tutorial_State::MOVE, InputKind::Keys, rebound, "PRESS J / D, LEFT / RIGHT OR Q TO MOVE"},
      {"no jump key", Tutorial_State::JUMP, InputKind::Keys, no_jump, "PRESS THE RIGHT BUTTON TO JUMP"},
      {"pad move", Tutorial_State::MOVE, InputKind::Pad, KeyBindings::defaults(),
       "PUSH THE LEFT STICK OR THE D-PAD TO MOVE"},
      {"pad jump", Tutorial_State::JUMP, InputKind::Pad, no_jump, "PRESS A TO JUMP"},
      {"pad drop", Tutorial_State::FALL_PLATFORM, InputKind::Pad, KeyBindings::defaults(),
       "PUSH THE STICK OR THE D-PAD DOWN TO DROP\nFROM WOODEN PLATFORMS"},
  };
  // The case's name is printed on failure, because several rows share a panel and a device.
  for (const Case& c : cases) EXPECT_EQ(tutorial_hint(c.state, c.device, c.keys).first, c.first) << c.name;
  // The second text follows the device as well; on touch the same panel says TAP TO CONTINUE.
  EXPECT_EQ(tutorial_hint(Tutorial_State::TUTORIAL_START, InputKind::Keys).second, "PRESS ENTER TO CONTINUE");
  EXPECT_EQ(tutorial_hint(Tutorial_State::TUTORIAL_START, InputKind::Pad).second, "PRESS A TO CONTINUE");
}

}  // namespace
