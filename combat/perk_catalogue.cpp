/*
 * Holds the perks as a compile-time table indexed by Upgrade value and draws offers from it. For a
 * normal offer, generate_perk_options takes the hero's stacks and the current zone,
 * draw_perk_options filters the catalogue through offerable, and draw_from_candidates sorts the
 * result by rarity and rolls each slot. The angel's offer skips that path and draws from a small
 * pool of its own. The rows never change at run time, so what an offer may hold depends on the
 * stacks, zone and weights passed in.
 */
#include "combat/perk_catalogue.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

using R = Rarity;
using O = OfferRule;
using T = OnTake;
// COUNT is one past the last perk and stands for "no perk", both in not_with and as the result of
// a failed pick. It must be tested for before it is used as an index.
constexpr Upgrade kNone = Upgrade::COUNT;

// The offer rule stays at its default, Never, which keeps talents out of normal offers. The step
// is a pointer to a config field rather than a number, so the table can be constant while the
// tuning is not. A sign of -1 marks a talent whose levels subtract.
constexpr PerkRow talent(Upgrade id, float Player_Config::*step, float sign = 1) {
  return {.id = id, .rarity = R::Common, .talent_step = step, .talent_sign = sign};
}

// max_stacks stays 0 because the rules passed here do not read it; a perk with a stack limit is
// built by stacking() instead.
constexpr PerkRow perk(Upgrade id, Rarity rarity, OfferRule offer, OnTake on_take = T::Nothing, int32_t from_zone = 0,
                       Upgrade not_a = kNone, Upgrade not_b = kNone) {
  return {.id = id,
          .rarity = rarity,
          .offer = offer,
          .max_stacks = 0,
          .from_zone = from_zone,
          .not_with = {not_a, not_b},
          .on_take = on_take};
}

// Such a perk has no exclusions and does nothing at the moment of taking beyond adding the stack.
constexpr PerkRow stacking(Upgrade id, Rarity rarity, int32_t max_stacks, int32_t from_zone = 0) {
  return {.id = id, .rarity = rarity, .offer = O::Stacks, .max_stacks = max_stacks, .from_zone = from_zone};
}

// A row's position is its Upgrade value, so a new perk goes in at the place its enumerator has.
// Exclusions are read from the row being offered alone, so each partner must name the other: DASH,
// STOMP and LEVITATE each list the other two, and SNEAKY and DUMMY list each other.
constexpr std::array<PerkRow, Upgrade::COUNT> kRows = {{
    talent(MORE_DAMAGE, &Player_Config::upgrade_damage_inc),
    talent(MORE_MAX_HP, &Player_Config::upgrade_max_hp_inc),
    talent(LESS_INCOMING_DAMAGE, &Player_Config::upgrade_less_incoming_damage_inc, -1),
    talent(MORE_HP_FROM_ORBS, &Player_Config::upgrade_more_hp_from_orb_inc),
    talent(MORE_ATTACK_SPEED, &Player_Config::upgrade_attack_speed_inc),
    talent(MORE_GOLD_FROM_MONSTERS, &Player_Config::upgrade_more_gold_from_monsters_inc),
    talent(MORE_XP_FROM_MONSTERS, &Player_Config::upgrade_more_xp_from_monsters_inc),
    talent(MORE_DODGE_CHANCE_WHEN_JUMPING, &Player_Config::upgrade_dodge_change_when_jumping),
    perk(RESERVED_FOR_PERM_UPDATE_1, R::Common, O::Never),
    perk(RESERVED_FOR_PERM_UPDATE_2, R::Common, O::Never),
    perk(RESERVED_FOR_PERM_UPDATE_3, R::Common, O::Never),
    perk(RESERVED_FOR_PERM_UPDATE_4, R::Common, O::Never),
    perk(ANGEL_HEAL, R::Common, O::AngelOnly, T::HealMaxFraction),
    perk(MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE, R::Common, O::Never),
    perk(MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE, R::Common, O::Never),
    perk(RICOCHET, R::Rare, O::Once),
    perk(MULTISHOT, R::Rare, O::Once),
    perk(BOUNCY_SHOT, R::Rare, O::Once),
    perk(DIAGONAL_SHOT, R::Rare, O::Once),
    perk(REAR_SHOT, R::Rare, O::Once),
    perk(GATLING, R::Rare, O::Once),
    perk(PIERCING_SHOTS, R::Rare, O::Once),
    perk(TRIPLE_JUMP, R::Rare, O::Once),
    perk(LIFE_PLUS, R::Rare, O::Always, T::HealLifePlus),
    perk(TANKER, R::Rare, O::Once),
    perk(UNBREAKABLE, R::Rare, O::Always),
    perk(VAMPIRISM, R::Rare, O::Always),
    perk(ATTACK_PLUS, R::Rare, O::Always),
    perk(RAGE, R::Rare, O::Once),
    perk(FIRE_RATE_PLUS, R::Rare, O::Always),
    perk(MORE_CRIT_DAMAGE, R::Rare, O::Always),
    perk(MORE_CRIT_CHANCE, R::Rare, O::Always),
    perk(FOCUS, R::Rare, O::Once),
    perk(GUIDED_MISSILES, R::Epic, O::Always),
    perk(BLAST_SHOT, R::Epic, O::Once),
    perk(RIFLE_COMPONENT, R::Epic, O::Never),
    perk(SHOTGUN, R::Epic, O::Once),
    perk(GRENADE_LAUNCHER, R::Epic, O::Once),
    perk(LEVITATE, R::Epic, O::Once, T::ShowLevitate, 0, DASH, STOMP),
    perk(SNEAKY, R::Epic, O::Once, T::Nothing, 0, DUMMY),
    perk(ROCKET_JUMP, R::Epic, O::Once),
    perk(DARK_ESSENCE, R::Legendary, O::Once),
    perk(BURN_ESSENCE, R::Legendary, O::Once),
    perk(COLD_ESSENCE, R::Legendary, O::Once),
    perk(BOLT_ESSENCE, R::Legendary, O::Once),
    perk(POISON_ESSENCE, R::Legendary, O::Once),
    perk(BOLT_CIRCLE, R::Legendary, O::Once, T::SwitchOn, 11),
    perk(FIRE_CIRCLE, R::Legendary, O::Once, T::SwitchOn, 11),
    perk(HOLY_CIRCLE, R::Legendary, O::Once, T::SwitchOn, 11),
    perk(ICE_CIRCLE, R::Legendary, O::Once, T::SwitchOn, 11),
    stacking(BLOCK, R::Epic, 5),
    perk(BLOODSEEKER, R::Epic, O::Once, T::CutToMaximum),
    perk(CLOSE_COMBAT, R::Epic, O::Once),
    perk(DASH, R::Epic, O::Once, T::ShowDash, 6, STOMP, LEVITATE),
    stacking(DEATH_NOVA, R::Epic, 5, 6),
    perk(DUMMY, R::Epic, O::Once, T::Nothing, 11, SNEAKY),
    stacking(EXTRA_CHANCE, R::Legendary, 5, 6),
    perk(FLAMETHROWER, R::Legendary, O::Once, T::SwitchOn),
    perk(GRENADE_TOSS, R::Legendary, O::Once),
    perk(HEAD_SHOT, R::Legendary, O::Once, T::Nothing, 6),
    perk(KILLING_SPREE, R::Epic, O::Once),
    perk(LAST_CHANCE, R::Legendary, O::Once, T::Nothing, 11),
    perk(ROTATING_SHIELDS, R::Legendary, O::Once),
    perk(STOMP, R::Legendary, O::Once, T::ShowStomp, 6, DASH, LEVITATE),
    perk(WALL_JUMP, R::Rare, O::Once),
    perk(HEAL, R::Legendary, O::Always, T::HealMaxFraction),
    perk(PHANTOM_ORB, R::Rare, O::Once, T::Nothing, 6),
    perk(TOXIC_RESIST, R::Epic, O::Always, T::Nothing, 16),
    perk(SLOW_RESIST, R::Epic, O::Always, T::Nothing, 16),
    perk(BLEED_RESIST, R::Epic, O::Always, T::Nothing, 16),
    perk(DWARF_FORM, R::Rare, O::Always, T::Dwarf, 21),
    perk(UNBREAKABLE_SHOOTER, R::Epic, O::Always, T::Nothing, 21),
    perk(HOLY_ESSENCE, R::Legendary, O::Always, T::Nothing, 21),
}};

// Runs at compile time. A forgotten row shifts the ones after it or leaves a default row at the
// end, whose id is COUNT, and either way the comparison fails.
constexpr bool rows_in_order() {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].id != static_cast<Upgrade>(i)) return false;
  return true;
}
// row() depends on this, since it indexes the table without searching for the id.
static_assert(rows_in_order(), "every row sits at its Upgrade value");

// Takes a plain integer so that a value can be checked before it is cast or used as an index.
bool in_range(int32_t u) { return u >= 0 && u < Upgrade::COUNT; }

// The strings are built once and kept, which lets name() and hint() return references instead of
// new strings.
struct KeyTables {
  std::array<std::string, Upgrade::COUNT> names;
  std::array<std::string, Upgrade::COUNT> hints;
  KeyTables() {
    for (int32_t i = 0; i < Upgrade::COUNT; ++i) {
      std::string enum_name(upgrade_name(i));
      names[static_cast<size_t>(i)] = "[u_name_" + enum_name + "]";
      hints[static_cast<size_t>(i)] = "[u_hint_" + enum_name + "]";
    }
  }
};

const KeyTables& keys() {
  // Built on the first call, whichever function makes it, and kept for the rest of the program.
  static const KeyTables tables;
  return tables;
}

// Gives name() and hint() something to refer to for an unknown value.
const std::string kEmpty;

// One rarity list of candidates, in catalogue order.
struct CandidateList {
  // Entries from size onwards hold value 0, which is a real perk (MORE_DAMAGE), so readers must
  // stop at size.
  std::array<Upgrade, Upgrade::COUNT> perks{};
  int32_t size = 0;
};

bool placed(const PerkOffer& offer, Upgrade u) {
  for (int32_t i = 0; i < offer.count; ++i)
    if (offer.perks[static_cast<size_t>(i)] == u) return true;
  return false;
}

// A uniform pick among the entries of `list` not yet in `offer`; COUNT when none is left.
Upgrade pick_unplaced(const CandidateList& list, const PerkOffer& offer) {
  int32_t left = 0;
  for (int32_t i = 0; i < list.size; ++i) left += placed(offer, list.perks[static_cast<size_t>(i)]) ? 0 : 1;
  if (left == 0) return kNone;
  // k counts down over the unplaced entries alone, which gives each the same chance. With A, B, C,
  // D and B already placed, left is 3; k = 1 passes A, skips B and returns C.
  int32_t k = engine::Random::range(0, left);
  for (int32_t i = 0; i < list.size; ++i) {
    Upgrade u = list.perks[static_cast<size_t>(i)];
    if (placed(offer, u)) continue;
    if (k-- == 0) return u;
  }
  return kNone;
}

}  // namespace

const PerkRow* Upgrade_System::row(int32_t upgrade) {
  return in_range(upgrade) ? &kRows[static_cast<size_t>(upgrade)] : nullptr;
}

std::span<const PerkRow> Upgrade_System::rows() { return kRows; }

Rarity Upgrade_System::rarity(int32_t upgrade) {
  const PerkRow* r = row(upgrade);
  // An unknown value reads as Common, so callers that must tell it apart check row() first, as
  // draw_from_candidates does.
  return r ? r->rarity : Rarity::Common;
}

const std::string& Upgrade_System::name(int32_t upgrade) {
  return in_range(upgrade) ? keys().names[static_cast<size_t>(upgrade)] : kEmpty;
}

const std::string& Upgrade_System::hint(int32_t upgrade) {
  return in_range(upgrade) ? keys().hints[static_cast<size_t>(upgrade)] : kEmpty;
}

void Upgrade_System::set_hints() {
  (void)keys();
  engine::Log::info("Perks: hints built for the tuning in force");
}

bool Upgrade_System::offerable(int32_t upgrade, std::span<const int32_t, Upgrade::COUNT> stacks, int32_t zone) {
  const PerkRow* r = row(upgrade);
  // The row check comes before stacks is indexed, so an unknown value is refused without reading
  // outside it.
  if (!r || upgrade < kFirstOffered) return false;
  int32_t n = stacks[static_cast<size_t>(upgrade)];
  switch (r->offer) {
    case OfferRule::Never:
    case OfferRule::AngelOnly: return false;
    case OfferRule::Once:
      if (n > 0) return false;
      break;
    case OfferRule::Stacks:
      // BLOCK, with a limit of 5, is still offered at 4 stacks and no longer at 5.
      if (n >= r->max_stacks) return false;
      break;
    case OfferRule::Always: break;
  }
  // The bound is inclusive: DASH, from zone 6, is refused in zone 5 and allowed in zone 6.
  if (zone < r->from_zone) return false;
  // Empty places hold kNone, whose value lies just outside stacks, so the test for it has to come
  // first.
  for (Upgrade other : r->not_with)
    if (other != kNone && stacks[static_cast<size_t>(other)] > 0) return false;
  return true;
}

// Common and Rare share one list and therefore one weight in the roll.
OfferList Upgrade_System::list_of(int32_t upgrade) {
  switch (rarity(upgrade)) {
    case Rarity::Legendary: return OfferList::Legendary;
    case Rarity::Epic: return OfferList::Epic;
    default: return OfferList::CommonRare;
  }
}

PerkOffer Upgrade_System::draw_perk_options(int32_t count, std::span<const int32_t, Upgrade::COUNT> stacks,
                                            int32_t zone, const Player_Config& config) {
  std::array<Upgrade, Upgrade::COUNT> candidates{};
  size_t n = 0;
  // Each value is visited once, so n cannot pass the size of candidates. Going up in value gives
  // the catalogue order.
  for (int32_t u = kFirstOffered; u <= kLastOffered; ++u)
    if (offerable(u, stacks, zone)) candidates[n++] = static_cast<Upgrade>(u);
  return draw_from_candidates(count, std::span<const Upgrade>(candidates.data(), n), config);
}

PerkOffer Upgrade_System::draw_from_candidates(int32_t count, std::span<const Upgrade> candidates,
                                               const Player_Config& config) {
  std::array<CandidateList, 3> lists{};
  for (Upgrade u : candidates) {
    // Without this an unknown value would read as Common and land in the CommonRare list.
    if (!row(u)) continue;
    CandidateList& list = lists[static_cast<size_t>(list_of(u))];
    // A perk repeated in the input takes several places and is likelier to be picked, but once
    // placed all its copies are skipped. The size test keeps a long input with repeats inside the
    // array.
    if (list.size < Upgrade::COUNT) list.perks[static_cast<size_t>(list.size++)] = u;
  }
  // Weights from outside: a negative one counts as 0.
  float l = std::max(config.chance_legendary_roll, 0.f);
  float e = std::max(config.chance_epic_roll, 0.f);
  float c = std::max(config.Chance_rare_roll, 0.f);
  // A rolled list with nothing left gives way to its nearest neighbour, then the other one.
  constexpr std::array<std::array<OfferList, 3>, 3> kFallback = {{
      {OfferList::Legendary, OfferList::Epic, OfferList::CommonRare},
      {OfferList::Epic, OfferList::CommonRare, OfferList::Legendary},
      {OfferList::CommonRare, OfferList::Epic, OfferList::Legendary},
  }};
  PerkOffer offer;
  int32_t wanted = std::clamp(count, 0, PerkOffer::kMax);
  for (int32_t slot = 0; slot < wanted; ++slot) {
    // The weights are relative and need not add up to a fixed total. With weights of 1 legendary,
    // 3 epic and 6 rare the roll runs from 0 to 10: 0.8 is Legendary, 3.5 is Epic and 7 is
    // CommonRare.
    float r = engine::Random::range(0.f, l + e + c);
    OfferList rolled = r <= l ? OfferList::Legendary : r <= l + e ? OfferList::Epic : OfferList::CommonRare;
    Upgrade chosen = kNone;
    // rolled picks the row of kFallback by its number, so the rows must stay in the order of the
    // OfferList values. Each row names all three lists, so finding nothing here means that no
    // later slot could be filled either.
    for (OfferList tried : kFallback[static_cast<size_t>(rolled)]) {
      chosen = pick_unplaced(lists[static_cast<size_t>(tried)], offer);
      if (chosen != kNone) break;
    }
    if (chosen == kNone) break;  // the catalogue has nothing more to offer
    // Stored before the next slot is rolled, because pick_unplaced reads the offer to keep its
    // perks different.
    offer.perks[static_cast<size_t>(offer.count++)] = chosen;
  }
  return offer;
}

PerkOffer Upgrade_System::draw_angel_options(int32_t count) {
  // All three have the Always rule and no starting zone, so the hero's stacks and zone need no
  // check here.
  std::array<Upgrade, 3> pool = {LIFE_PLUS, MORE_CRIT_CHANCE, ATTACK_PLUS};
  int32_t left = static_cast<int32_t>(pool.size());
  PerkOffer offer;
  int32_t wanted = std::clamp(count, 0, PerkOffer::kMax);
  if (wanted == 0) return offer;
  // The heal takes the first place of any offer that is not empty, so at most two perks come from
  // the pool.
  offer.perks[0] = ANGEL_HEAL;
  offer.count = 1;
  while (offer.count < wanted && left > 0) {
    int32_t k = engine::Random::range(0, left);
    offer.perks[static_cast<size_t>(offer.count++)] = pool[static_cast<size_t>(k)];
    // The last remaining entry fills the gap, so no perk is drawn twice. If k = 0 takes LIFE_PLUS,
    // ATTACK_PLUS moves to place 0 and the next draw is between it and MORE_CRIT_CHANCE.
    pool[static_cast<size_t>(k)] = pool[static_cast<size_t>(left - 1)];
    --left;
  }
  return offer;
}

PerkOffer Upgrade_System::generate_perk_options(int32_t count) {
  static constexpr std::array<int32_t, Upgrade::COUNT> kNoStacks{};
  Hero* hero = GI::player.get();
  // With no hero in play the offer is drawn as for one who has taken nothing.
  std::span<const int32_t, Upgrade::COUNT> stacks = hero ? std::span<const int32_t, Upgrade::COUNT>(hero->run_upgrades)
                                                         : std::span<const int32_t, Upgrade::COUNT>(kNoStacks);
  return draw_perk_options(count, stacks, GI::current_world_index, GI::config);
}

PerkOffer Upgrade_System::generate_angel_options(int32_t count) { return draw_angel_options(count); }

}  // namespace vorlash
