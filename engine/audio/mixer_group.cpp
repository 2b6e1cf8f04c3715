/*
 * Translates mixer groups to lower-case names and back; the match is exact and case-sensitive.
 */
#include "engine/audio/mixer_group.hpp"

namespace engine {

std::optional<MixerGroup> mixer_group_from_name(std::string_view name) {
  if (name == "master") return MixerGroup::Master;
  if (name == "music") return MixerGroup::Music;
  if (name == "sfx") return MixerGroup::Sfx;
  return std::nullopt;
}

std::string_view mixer_group_name(MixerGroup group) {
  switch (group) {
    case MixerGroup::Master: return "master";
    case MixerGroup::Music: return "music";
    case MixerGroup::Sfx: return "sfx";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

}  // namespace engine
