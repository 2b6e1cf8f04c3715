/*
 * Matches the progress held in GI against a fixed table of tutorial rooms, and turns tutorial
 * steps into the names sent to the analytics and attribution services. The room lookup is a plain
 * read, while is_in_tutorial also sends an event when its answer is no.
 */
#include "game/tutorial_rooms.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "services/analytics.hpp"
#include "services/attribution_events.hpp"

namespace vorlash {

std::string_view tutorial_state_name(Tutorial_State state) {
  static constexpr std::array<std::string_view, kTutorialStateCount> kNames = {
      "TUTORIAL_START", "MOVE",  "GO_TO_EXIT",  "JUMP",        "HOLD_JUMP",
      "DOUBLE_JUMP",    "SHOOT", "PORTAL_OPEN", "UP_PLATFORM", "FALL_PLATFORM"};
  const auto i = static_cast<size_t>(state);
  // A negative state becomes a huge index in the cast, so it falls back to the first name just as
  // 10 or more does.
  return i < kNames.size() ? kNames[i] : std::string_view("TUTORIAL_START");
}

const std::array<TutorialRoom, 4>& tutorial_rooms() {
  static constexpr std::array<TutorialRoom, 4> kRooms = {{
      {1, 0, "Tutorial_1_Calm_Plain", Tutorial_State::TUTORIAL_START},
      {2, 1, "Tutorial_2_Little_Mountain", Tutorial_State::JUMP},
      {3, 2, "Tutorial_3_First_Encounter", Tutorial_State::SHOOT},
      {4, 3, "Tutorial_4_Lonely_Spider", Tutorial_State::UP_PLATFORM},
  }};
  return kRooms;
}

int tutorial_room_number() {
  if (GI::world_to_play != 0 || GI::current_world_index != 0) return 0;
  // Level and sequence must both match one row: level 2 with sequence 1 gives room 2, level 2 with
  // sequence 0 gives 0.
  for (size_t i = 0; i < tutorial_rooms().size(); ++i)
    if (tutorial_rooms()[i].level == GI::current_level && tutorial_rooms()[i].sequence == GI::current_level_sequence)
      return static_cast<int>(i) + 1;
  return 0;
}

bool is_in_tutorial() {
  // Tests upper bounds rather than table rows, so the pair need not name a room.
  if (GI::world_to_play == 0 && GI::current_world_index == 0 && GI::current_level <= 4 &&
      GI::current_level_sequence <= 3)
    return true;
  Analytics::SendTutorialStep(-2);
  engine::Log::info("You have finished the tutorial");
  return false;
}

void report_onboarding_step(std::string_view tutorial_name, Tutorial_State step, std::string_view step_number) {
  AttributionEvents* events = GI::attribution_events.get();
  if (!events) {
    engine::Log::errorf("Tutorial step {} of {} with no attribution events to report it to", tutorial_state_name(step),
                        tutorial_name);
    return;
  }
  events->initialize_onboarding_step(std::string(tutorial_name), std::string(tutorial_state_name(step)),
                                     std::string(step_number), GI::application_version, 1);
}

}  // namespace vorlash
