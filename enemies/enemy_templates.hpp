#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "enemies/look_definition.hpp"

namespace vorlash {

// Registers a template for every enemy kind and hazard named in content/enemies/kinds.json.
void register_enemy_templates();

// The enemy kinds of the kinds table (role "enemy") and the records of the roster, each once.
std::vector<std::string> enemy_kind_names(const nlohmann::json& kinds, const nlohmann::json& roster);

// The looks of content/enemies/looks.json, with an error for every fault and for every kind of
// `kinds` and `roster` that has none.
Look_Table read_enemy_looks(const nlohmann::json& kinds, const nlohmann::json& roster,
                            std::vector<std::string>& errors);

}  // namespace vorlash
