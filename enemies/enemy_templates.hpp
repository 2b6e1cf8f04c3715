#pragma once

namespace vorlash {

// Registers a template for every enemy kind and hazard named in content/enemies/kinds.json.
void register_enemy_templates();

}  // namespace vorlash
