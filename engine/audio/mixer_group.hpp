#pragma once
// Output groups of the mixer. Music and Sfx feed Master; a voice may also go to Master directly.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class MixerGroup : uint8_t { Master = 0, Music = 1, Sfx = 2 };
constexpr int kMixerGroupCount = 3;

// "master", "music" or "sfx"; nothing for any other name.
std::optional<MixerGroup> mixer_group_from_name(std::string_view name);
std::string_view mixer_group_name(MixerGroup group);

}  // namespace engine
