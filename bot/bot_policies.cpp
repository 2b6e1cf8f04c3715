/*
 * Turns flag text into the bot's policies, turns policies back into text, and answers the choices
 * they govern from the arguments passed in. The parsers return nothing for text they don't know,
 * and the perk parser also reads a score table embedded in the program and explains a failure. The
 * choosers keep no state between calls, so the caller supplies the purse, prices, health and
 * random draw each time.
 */
#include "bot/bot_policies.hpp"

#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/embedded.hpp"
#include "fmt/format.h"
#include "game/upgrade.hpp"

namespace vorlash {

std::optional<PerkChoice> parse_perk_policy(const std::string& text, std::string& error) {
  PerkChoice choice;
  if (text == "first") return choice;
  if (text == "random") {
    choice.rule = PerkRule::Random;
    return choice;
  }
  constexpr std::string_view kScore = "score:";
  // Searching from position 0 only makes this a prefix test: the text must start with score:, not
  // merely contain it.
  if (text.rfind(kScore, 0) != 0) {
    error = fmt::format("needs first, random or score:NAME, not '{}'", text);
    return std::nullopt;
  }
  choice.rule = PerkRule::Score;
  choice.table = text.substr(kScore.size());
  // A table name is a plain file name of content/bot/, nothing that climbs out of it.
  bool plain = !choice.table.empty() && choice.table.find_first_of("/\\") == std::string::npos &&
               choice.table.find("..") == std::string::npos;
  std::string path = fmt::format("content/bot/{}.json", choice.table);
  // A name that isn't plain never reaches the lookup, and ends in the same failure branch as a
  // missing table.
  auto file = plain ? engine::embedded_file(path) : std::nullopt;
  if (!file) {
    error = fmt::format("score:{}: there is no score table {}", choice.table, plain ? path : "by that name");
    return std::nullopt;
  }
  // With exceptions turned off, malformed JSON gives a discarded value. That is not an object
  // either, so the next check catches both bad syntax and a wrong top-level type.
  nlohmann::json table = nlohmann::json::parse(*file, nullptr, false);
  if (!table.is_object()) {
    error = fmt::format("score:{}: {} is not a JSON object of perk scores", choice.table, path);
    return std::nullopt;
  }
  for (const auto& [name, value] : table.items()) {
    // One unknown perk name or non-numeric value rejects the whole table, so a misspelt entry is
    // reported instead of silently scoring 0.
    auto perk = upgrade_from_name(name);
    if (!perk || !value.is_number()) {
      error = fmt::format("score:{}: '{}' in {} is not a perk with a number", choice.table, name, path);
      return std::nullopt;
    }
    choice.scores[*perk] = value.get<double>();
  }
  return choice;
}

std::optional<RevivePolicy> parse_revive_policy(const std::string& text) {
  if (text == "never") return RevivePolicy::Never;
  if (text == "crystals") return RevivePolicy::Crystals;
  if (text == "always") return RevivePolicy::Always;
  return std::nullopt;
}

std::optional<PowerPolicy> parse_power_policy(const std::string& text) {
  if (text == "never") return PowerPolicy::Never;
  if (text == "when-hurt") return PowerPolicy::WhenHurt;
  if (text == "on-boss") return PowerPolicy::OnBoss;
  return std::nullopt;
}

std::optional<TalentPolicy> parse_talent_policy(const std::string& text) {
  if (text == "never") return TalentPolicy{};
  if (text == "always") return TalentPolicy{.rule = TalentPolicy::Rule::Always};
  constexpr std::string_view kSaveFor = "save-for-";
  if (text.rfind(kSaveFor, 0) != 0) return std::nullopt;
  const std::string n = text.substr(kSaveFor.size());
  int count = 0;
  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
  // The number must fill the rest of the text: save-for-3x stops at the x and fails, save-for- has
  // no digits, and a value too big for int sets ec.
  if (ec != std::errc() || end != n.data() + n.size() || count < 1 || count > kMaxSavedTalents) return std::nullopt;
  return TalentPolicy{.rule = TalentPolicy::Rule::SaveFor, .count = count};
}

std::optional<BotSkill> parse_bot_skill(const std::string& text) {
  if (text == "skilled") return BotSkill::Skilled;
  if (text == "novice") return BotSkill::Novice;
  return std::nullopt;
}

std::optional<ZonePolicy> parse_zone_policy(const std::string& text) {
  if (text == "furthest") return ZonePolicy::Furthest;
  if (text == "retry-lost") return ZonePolicy::RetryLost;
  return std::nullopt;
}

// Gives the rule alone: a score policy comes back as score without its table name, which the
// parser would not accept.
const char* policy_name(PerkRule p) {
  switch (p) {
    case PerkRule::Random: return "random";
    case PerkRule::Score: return "score";
    default: return "first";
  }
}

const char* policy_name(RevivePolicy p) {
  switch (p) {
    case RevivePolicy::Crystals: return "crystals";
    case RevivePolicy::Always: return "always";
    default: return "never";
  }
}

const char* policy_name(PowerPolicy p) {
  switch (p) {
    case PowerPolicy::WhenHurt: return "when-hurt";
    case PowerPolicy::OnBoss: return "on-boss";
    default: return "never";
  }
}

const char* policy_name(BotSkill s) { return s == BotSkill::Novice ? "novice" : "skilled"; }

std::string policy_name(const TalentPolicy& p) {
  switch (p.rule) {
    case TalentPolicy::Rule::Always: return "always";
    case TalentPolicy::Rule::SaveFor: return fmt::format("save-for-{}", p.count);
    default: return "never";
  }
}

int talents_to_buy(const TalentPolicy& policy, int64_t gold, const std::function<int64_t(int)>& price) {
  // As many as the purse pays for in a row (any more than the price table's length is for the
  // next visit).
  int affordable = 0;
  // The cap is tested before the price, so price is never asked for index kMaxSavedTalents or
  // beyond. With 100 gold and prices 30, 40, 50, the purse falls to 70, then 30, and the loop
  // stops at 2.
  for (int64_t left = gold; affordable < kMaxSavedTalents && price(affordable) <= left; ++affordable)
    left -= price(affordable);
  switch (policy.rule) {
    case TalentPolicy::Rule::Always: return affordable;
    // All or nothing: if 2 are affordable, save-for-2 buys 2 and save-for-3 buys none. Extra gold
    // never raises the number above the count.
    case TalentPolicy::Rule::SaveFor: return affordable >= policy.count ? policy.count : 0;
    default: return 0;
  }
}

const char* policy_name(ZonePolicy p) { return p == ZonePolicy::RetryLost ? "retry-lost" : "furthest"; }

size_t choose_perk(const PerkChoice& choice, std::span<const int32_t> offered, uint64_t draw) {
  // Also keeps the random rule from taking a remainder by zero.
  if (offered.empty()) return 0;
  switch (choice.rule) {
    case PerkRule::First: return 0;
    // Any draw maps to a valid index: 7 with three perks offered gives 1.
    case PerkRule::Random: return static_cast<size_t>(draw % offered.size());
    case PerkRule::Score: {
      auto score = [&](int32_t perk) {
        auto it = choice.scores.find(perk);
        // A perk missing from the table counts as 0, so it beats one listed with a negative score.
        return it == choice.scores.end() ? 0.0 : it->second;
      };
      size_t best = 0;
      for (size_t i = 1; i < offered.size(); ++i)
        if (score(offered[i]) > score(offered[best])) best = i;
      return best;
    }
  }
  return 0;
}

bool wants_revive(RevivePolicy policy, int crystals, int price, bool ad_available) {
  switch (policy) {
    case RevivePolicy::Never: return false;
    case RevivePolicy::Crystals: return crystals >= price;
    // Without an advertisement this still refuses when the crystals fall short of the price.
    case RevivePolicy::Always: return ad_available || crystals >= price;
  }
  return false;
}

bool wants_power(PowerPolicy policy, float health_fraction, bool boss_room) {
  switch (policy) {
    case PowerPolicy::Never: return false;
    // Exactly half health does not fire; the fraction must be below 0.5.
    case PowerPolicy::WhenHurt: return health_fraction < 0.5f;
    case PowerPolicy::OnBoss: return boss_room;
  }
  return false;
}

}  // namespace vorlash
