// The table of saved members is the one list the save build, the save apply and the reset walk:
// every member of the file is in it or written by the save system itself, and the reset clears
// everything it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "game/gi.hpp"
#include "game/save/saved_state.hpp"

namespace vorlash {
namespace {

TEST(SavedState, EveryMemberOfTheFileIsEitherBoundOrDerivedButNeverBoth) {
  std::map<std::string_view, int> bound;
  for_each_saved_member([&](auto member, auto&) {
    SaveFieldPtr ptr = member;
    auto it =
        std::find_if(save_fields().begin(), save_fields().end(), [&](const SaveField& f) { return f.field == ptr; });
    ASSERT_NE(it, save_fields().end()) << "a bound member the file does not carry";
    ++bound[it->name];
  });
  for (const SaveField& f : save_fields()) {
    SCOPED_TRACE(std::string(f.name));
    bool derived =
        std::find(kDerivedSaveMembers.begin(), kDerivedSaveMembers.end(), f.name) != kDerivedSaveMembers.end();
    int times = bound.count(f.name) ? bound[f.name] : 0;
    EXPECT_LE(times, 1) << "bound twice";
    EXPECT_NE(times == 1, derived) << (derived ? "bound and also derived" : "neither bound nor derived");
  }
}

template <class T>
void disturb(T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    value = true;
  } else if constexpr (std::is_arithmetic_v<T>) {
    value = static_cast<T>(7);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = "changed";
  } else if constexpr (std::is_same_v<T, engine::DateTime>) {
    value = engine::DateTime::from_civil(2024, 5, 6);
  } else if constexpr (std::is_same_v<T, Level_Sequence>) {
    value.env = "cave";
    value.levels.push_back("cave_1");
  } else {
    if constexpr (requires { value.push_back({}); }) value.emplace_back();
    for (auto& item : value) disturb(item);
  }
}

template <class T>
bool is_initial(const T& value) {
  return value == T{};
}

TEST(SavedState, ResetPutsEveryBoundMemberBackToItsInitialValue) {
  int disturbed = 0;
  for_each_saved_member([&](auto, auto& state) {
    disturb(state);
    EXPECT_FALSE(is_initial(state));
    ++disturbed;
  });
  ASSERT_GT(disturbed, 0);
  GI::reset_static_state();
  int index = 0;
  for_each_saved_member([&](auto, auto& state) {
    EXPECT_TRUE(is_initial(state)) << "member #" << index;
    ++index;
  });
}

}  // namespace
}  // namespace vorlash
