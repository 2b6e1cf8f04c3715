#pragma once
// The perk catalogue: one row of data per Upgrade value (rarity, when an offer may
// hold it, what taking it does at once, what a talent level adds), and the offer generators.
// Systems that a perk changes read its stack count themselves; the rows only say what happens at
// the moment of taking and whether an offer may show it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/config/player_config.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

// When a normal offer may contain a perk.
enum class OfferRule : uint8_t {
  Never,      // talents, reserved slots, the flawless-room perks, the rifle part
  AngelOnly,  // only the angel offers it
  Once,       // not offered once taken
  Always,     // offered however often it was taken
  Stacks,     // offered until `max_stacks`
};

// What taking one stack does at once (beyond adding the stack).
enum class OnTake : uint8_t {
  Nothing,
  HealMaxFraction,  // heal angel_heal × maximum health
  HealLifePlus,     // heal upgrade_life_per_life_plus
  ShowDash,
  ShowLevitate,
  ShowStomp,
  SwitchOn,      // switch on the hero's child object named after the perk (circles, flamethrower)
  CutToMaximum,  // health no higher than the new maximum
  Dwarf,         // shrink the hero once
};

struct PerkRow {
  Upgrade id = Upgrade::COUNT;
  Rarity rarity = Rarity::Common;
  OfferRule offer = OfferRule::Never;
  int32_t max_stacks = 0;  // for OfferRule::Stacks
  int32_t from_zone = 0;   // offered only when the zone number is at least this
  std::array<Upgrade, 2> not_with{Upgrade::COUNT, Upgrade::COUNT};  // not offered while one is taken
  OnTake on_take = OnTake::Nothing;
  // Talents: the tuning field one level adds (signed by `talent_sign`), null for other perks.
  float Player_Config::*talent_step = nullptr;
  float talent_sign = 1;
};

// An offer of up to three perks; fewer when the catalogue has fewer to offer.
struct PerkOffer {
  static constexpr int kMax = 3;
  std::array<Upgrade, kMax> perks{Upgrade::COUNT, Upgrade::COUNT, Upgrade::COUNT};
  int32_t count = 0;
  std::span<const Upgrade> view() const { return {perks.data(), static_cast<size_t>(count)}; }
};

// The three lists an offer slot rolls between.
enum class OfferList : uint8_t { Legendary = 0, Epic = 1, CommonRare = 2 };

struct Upgrade_System {
  // The first perk a normal offer may hold and the first not a talent, reserved or room perk.
  static constexpr int32_t kFirstOffered = RICOCHET;
  static constexpr int32_t kLastOffered = HOLY_ESSENCE;
  // The roulette's decoy icons: RICOCHET to UNBREAKABLE_SHOOTER.
  static constexpr int32_t kRouletteFirst = RICOCHET;
  static constexpr int32_t kRouletteLast = UNBREAKABLE_SHOOTER;

  // The row of a perk, or null for a value outside 0..COUNT-1.
  static const PerkRow* row(int32_t upgrade);
  static std::span<const PerkRow> rows();
  static Rarity rarity(int32_t upgrade);
  // Localisation keys "[u_name_X]" and "[u_hint_X]"; empty for an unknown value.
  static const std::string& name(int32_t upgrade);
  static const std::string& hint(int32_t upgrade);
  // Builds the hint table (the menu calls it once the tuning record is in). The numbers a hint
  // quotes are put in as it is looked up, so name() and hint() work before it too.
  static void set_hints();

  // Whether a normal offer may contain `upgrade` for a hero with these stacks in zone `zone`.
  static bool offerable(int32_t upgrade, std::span<const int32_t, Upgrade::COUNT> stacks, int32_t zone);
  static OfferList list_of(int32_t upgrade);
  // A normal offer of `count` (at most 3) different perks for these stacks, zone and weights.
  static PerkOffer draw_perk_options(int32_t count, std::span<const int32_t, Upgrade::COUNT> stacks, int32_t zone,
                                     const Player_Config& config);
  // The same over a given candidate list (catalogue order); fewer than `count` when it is short.
  static PerkOffer draw_from_candidates(int32_t count, std::span<const Upgrade> candidates,
                                        const Player_Config& config);
  // The angel's offer: ANGEL_HEAL and `count` − 1 of LIFE_PLUS, MORE_CRIT_CHANCE, ATTACK_PLUS.
  static PerkOffer draw_angel_options(int32_t count);
  // The same for the hero in play, GI::current_world_index and GI::config.
  static PerkOffer generate_perk_options(int32_t count);
  static PerkOffer generate_angel_options(int32_t count);
};

}  // namespace vorlash
