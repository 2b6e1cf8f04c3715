/*
 * Answers with a perk's title and hint by asking the replaceable functions in PerkTexts first; an
 * unset hint falls back to perk_title, so a title function installed alone serves both.
 */
#include "ui/hud/perk_texts.hpp"

#include <cctype>

#include "game/upgrade.hpp"

namespace vorlash::hud {

namespace {

// "BOUNCY_SHOT" reads as "Bouncy Shot".
std::string title_from_name(int32_t upgrade) {
  std::string out(upgrade_name(upgrade));
  bool word_start = true;
  for (char& c : out) {
    if (c == '_') {
      c = ' ';
      word_start = true;
      continue;
    }
    // The character functions take an int in the unsigned char range, so a negative char must be
    // converted first.
    c = static_cast<char>(word_start ? std::toupper(static_cast<unsigned char>(c))
                                     : std::tolower(static_cast<unsigned char>(c)));
    word_start = false;
  }
  return out;
}

}  // namespace

std::string perk_title(int32_t upgrade) {
  return PerkTexts::title ? PerkTexts::title(upgrade) : title_from_name(upgrade);
}

std::string perk_hint(int32_t upgrade) { return PerkTexts::hint ? PerkTexts::hint(upgrade) : perk_title(upgrade); }

}  // namespace vorlash::hud
