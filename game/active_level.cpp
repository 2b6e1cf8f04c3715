#include "game/active_level.hpp"

#include "audio/damage_text.hpp"
#include "engine/assets/asset_store.hpp"

namespace vorlash {

Active_Level::Active_Level() = default;

void Active_Level::clear_room_lists() {
  enemys.clear();
  platforms.clear();
  free_enemy_bullets.clear();
  free_texts.clear();
  room_clear_latched = false;
}

Damage_Text* Active_Level::get_free_text() {
  while (!free_texts.empty()) {
    Damage_Text* text = free_texts.front().get();
    free_texts.erase(free_texts.begin());
    if (text) return text;  // texts of a room that is gone read as null and are skipped
  }
  engine::AssetStore& store = engine::AssetStore::instance();
  if (!store.has("Damage_Text", engine::AssetKind::Template)) return nullptr;
  engine::Object* copy = store.instantiate_now("Damage_Text", {});
  Damage_Text* text = copy ? copy->get_component<Damage_Text>() : nullptr;
  if (text) text->home_pool = &free_texts;
  return text;
}

}  // namespace vorlash
