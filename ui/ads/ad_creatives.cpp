/*
 * Builds the list of house ads from three sources: a fixed table of worlds, the bosses flagged in
 * the embedded roster, and the legendary upgrades. build() interleaves the three lists, and
 * house_creatives keeps the result for the rest of the run. A number is turned into a row by its
 * remainder, so any number is valid.
 */
#include "ui/ads/ad_creatives.hpp"

#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

#include "combat/perk_catalogue.hpp"
#include "engine/core/embedded.hpp"
#include "game/upgrade.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

using engine::Color;

// What one line under the picture holds at its size.
constexpr size_t kTaglineChars = 60;

// The palette and texts of one world. The name is a localization key looked up in build(), while
// the tagline is shown as written; bosses borrow only the accent.
struct WorldLook {
  const char* name_key;
  const char* tagline;
  Color sky_top, sky_bottom, ground, accent;
};

// One row per world of the campaign, in its order.
const std::array<WorldLook, 4> kWorlds = {{
    {"[world_1]", "Run, jump and shoot through the living woods", Color::rgb(90, 170, 230), Color::rgb(200, 235, 200),
     Color::rgb(40, 110, 50), Color::rgb(250, 210, 80)},
    {"[world_2]", "The dead do not stay down. Neither do you", Color::rgb(40, 20, 70), Color::rgb(120, 70, 140),
     Color::rgb(45, 35, 60), Color::rgb(170, 240, 200)},
    {"[world_3]", "Torches, traps and a city under the stone", Color::rgb(50, 40, 40), Color::rgb(150, 90, 50),
     Color::rgb(70, 60, 60), Color::rgb(255, 150, 60)},
    {"[world_4]", "Ice, wind and the last of the bosses", Color::rgb(120, 170, 230), Color::rgb(235, 245, 255),
     Color::rgb(200, 220, 240), Color::rgb(120, 220, 255)},
}};

// "e_spider_toxic_queen" -> "SPIDER TOXIC QUEEN".
std::string boss_title(const std::string& key) {
  std::string title = key.starts_with("e_") ? key.substr(2) : key;
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : title) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return title;
}

std::vector<AdCreative> bosses() {
  std::vector<AdCreative> out;
  auto text = engine::embedded_file("content/enemies/roster.json");
  nlohmann::json roster = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  // A missing or malformed roster means no boss ads; the other two kinds still appear.
  if (!roster.is_object()) return out;
  size_t i = 0;
  for (const auto& [key, record] : roster.items()) {
    // The object test must come first, since value() throws on anything that is not an object.
    if (!record.is_object() || !record.value("is_boss", false)) continue;
    // Accents go round by the boss's turn in the roster, not by its world: the fifth boss gets the
    // first accent again.
    const WorldLook& w = kWorlds[i++ % kWorlds.size()];
    out.push_back({CreativeKind::Boss, key, "FACE THE " + boss_title(key), "Can you beat it without a scratch?",
                   Color::rgb(30, 10, 20), Color::rgb(110, 30, 40), Color::rgb(25, 15, 20), w.accent});
  }
  return out;
}

std::vector<AdCreative> perks() {
  std::vector<AdCreative> out;
  // The last offered upgrade is included.
  for (int32_t u = Upgrade_System::kFirstOffered; u <= Upgrade_System::kLastOffered; ++u) {
    if (Upgrade_System::rarity(u) != Rarity::Legendary) continue;
    // A description too long for one line of the ad gives way to the perk's rarity.
    std::string line = I18N::get_localized_string(Upgrade_System::hint(u));
    if (line.size() > kTaglineChars) line = "A legendary perk. Will the roulette give it to you?";
    out.push_back({CreativeKind::Perk, std::string(upgrade_name(u)),
                   I18N::get_localized_string(Upgrade_System::name(u)), line, Color::rgb(60, 30, 90),
                   Color::rgb(200, 120, 40), Color::rgb(40, 20, 60), Color::rgb(255, 220, 90)});
  }
  return out;
}

std::vector<AdCreative> build() {
  std::vector<AdCreative> worlds;
  for (size_t i = 0; i < kWorlds.size(); ++i) {
    const WorldLook& w = kWorlds[i];
    // The subject is the number from 1 as text, which the skyline reads back as a digit.
    worlds.push_back({CreativeKind::World, std::to_string(i + 1), I18N::get_localized_string(w.name_key), w.tagline,
                      w.sky_top, w.sky_bottom, w.ground, w.accent});
  }
  const std::array<std::vector<AdCreative>, 3> kinds = {worlds, bosses(), perks()};
  // Interleaved, so consecutive numbers change the kind.
  std::vector<AdCreative> all;
  // Takes one row from each list per round and skips lists that have run out. Sizes 4, 2 and 1
  // give W1 B1 P1 W2 B2 W3 W4, so the longest list ends up alone. The loop stops at the first
  // round that adds nothing.
  for (size_t round = 0;; ++round) {
    bool any = false;
    for (const auto& list : kinds)
      if (round < list.size()) {
        all.push_back(list[round]);
        any = true;
      }
    if (!any) break;
  }
  return all;
}

}  // namespace

// The vector never changes after it is built, so pointers into it stay valid; the ad screen hands
// one to its artwork.
const std::vector<AdCreative>& house_creatives() {
  static const std::vector<AdCreative> all = build();
  return all;
}

const AdCreative& creative_for(uint32_t number) {
  const auto& all = house_creatives();
  // The four worlds are there even when the other lists are empty, so the divisor is never 0. With
  // seven rows, number 10 picks index 3.
  return all[number % all.size()];
}

}  // namespace vorlash
