#pragma once
// The autoplay player's choices, kept apart from acting on them: how well it plays, which perk of
// an offer to take, whether to pay for a revive, when to fire a power. Each policy is parsed from its flag's text;
// the choosers are pure so that a screen's buttons can be pressed from their answer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace vorlash {

enum class PerkRule { First, Random, Score };
enum class RevivePolicy { Never, Crystals, Always };
enum class PowerPolicy { Never, WhenHurt, OnBoss };
// Skilled plans its dodges and its standing points; a novice plays as a newcomer would (FightBot).
enum class BotSkill { Skilled, Novice };
// Which zone a campaign plays next: the furthest reached, or the zone of a lost run again.
enum class ZonePolicy { Furthest, RetryLost };

// Whether the bot buys talents between runs: never, whenever the gold buys the next one, or
// (save-for-N) only once the gold pays for the next `count` talents together, which it then buys
// in one visit: a player who saves up and spends in one go.
struct TalentPolicy {
  enum class Rule { Never, Always, SaveFor };
  Rule rule = Rule::Never;
  int count = 0;  // SaveFor's N
  bool operator==(const TalentPolicy&) const = default;
};
inline constexpr int kMaxSavedTalents = 48;  // the length of the built-in price table

struct PerkChoice {
  PerkRule rule = PerkRule::First;
  std::string table;                 // score:NAME, the NAME
  std::map<int32_t, double> scores;  // perk → score from content/bot/NAME.json
};

// "first", "random" or "score:NAME" with a readable table content/bot/NAME.json of perk names to
// numbers. On failure returns nothing and says why in `error` (without the flag's name).
std::optional<PerkChoice> parse_perk_policy(const std::string& text, std::string& error);
std::optional<RevivePolicy> parse_revive_policy(const std::string& text);
std::optional<PowerPolicy> parse_power_policy(const std::string& text);
std::optional<BotSkill> parse_bot_skill(const std::string& text);
// "never", "always" or "save-for-N" with N from 1 to kMaxSavedTalents.
std::optional<TalentPolicy> parse_talent_policy(const std::string& text);
std::optional<ZonePolicy> parse_zone_policy(const std::string& text);
const char* policy_name(PerkRule p);
const char* policy_name(RevivePolicy p);
const char* policy_name(PowerPolicy p);
const char* policy_name(BotSkill s);
std::string policy_name(const TalentPolicy& p);
const char* policy_name(ZonePolicy p);

// The index of the offered perk to take (0 for an empty offer). `draw` is a fresh random number
// for the random policy; the score policy takes the highest score, the first of equals.
size_t choose_perk(const PerkChoice& choice, std::span<const int32_t> offered, uint64_t draw);
// Whether to take the revive on offer: always takes the advertisement when there is one, else
// pays; crystals pays only when the purse holds the price.
bool wants_revive(RevivePolicy policy, int crystals, int price, bool ad_available);
// How many talents to buy now, one after another, with `gold` in the purse, `price(k)` being what
// the k-th next talent costs (from 0).
int talents_to_buy(const TalentPolicy& policy, int64_t gold, const std::function<int64_t(int)>& price);
// Whether to fire a power now: when-hurt below half health, on-boss in the boss room.
bool wants_power(PowerPolicy policy, float health_fraction, bool boss_room);

}  // namespace vorlash
