#pragma once
// The world system: a component on the persistent host object GI::go. It warms the record cache,
// runs the run routine that reloads the run scene and builds each room, advances through a zone's
// level sequences, and owns the asset primitives that place copies of assets in the scene, each
// counting itself in `loading_addressables` while it is in flight.
//
// Routines take their arguments by value: they outlive the caller's frame.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_store.hpp"
#include "engine/core/math.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "game/records/content_loading.hpp"
#include "game/records/level.hpp"
#include "game/records/worlds.hpp"
#include "game/world_services.hpp"

namespace engine::ui {
class Image;
}

namespace vorlash {

class WorldSystem : public WorldServices {
 public:
  // The one shared 0.1 s wait of every polling loop.
  static inline const engine::WaitForSeconds wait_0_1s{0.1};
  // Parsed records by key, for the whole process.
  static inline std::map<std::string, Object_To_Load> objects_to_load;
  // A room the next new run starts with (a tester's --room); its sequence becomes the current one.
  static inline std::string first_room;

  void awake() override;
  void start() override;

  // --- Content loading ---
  // Sets result->obj to the record for `key` parsed as T, fetching and parsing it only once per
  // process. `pre_fetch` has no effect.
  template <class T>
  static engine::Routine load_routine(std::string key, std::shared_ptr<Loaded_Object<T>> result,
                                      bool pre_fetch = false);

  // --- Asset primitives ---
  void increment_loading_addr();
  void decrement_loading_addr();
  void start_spawn_addressable_routine(std::string addr, engine::Vec3 p) override;
  engine::Routine spawn_addressable(std::string addr, engine::Vec3 p) override;
  engine::Routine spawn_addressables_for_platforms(std::string addr, std::vector<engine::Vec3> p);
  // Blocks of `p` whose index is in `ice` get the ice top.
  engine::Routine spawn_addressables_for_grounds(std::string addr, std::vector<engine::Vec4> p,
                                                 std::vector<int> ice = {});
  void spawn_addressables_for_enemies_routine(std::string addr, std::vector<engine::Vec2> p, float dp_x, float dp_y,
                                              float delay);
  engine::Routine spawn_addressables_for_enemies(std::string addr, std::vector<engine::Vec2> p, float dp_x, float dp_y,
                                                 float delay, bool should_decrement_loading_addr);
  engine::Routine spawn_addressables_for_bones(std::string addr, engine::Vec3 p, float time_to_destroy);
  void spawn_enemy_routine(std::string addr, engine::Vec2 p, engine::Vec2 dp) override;
  void schedule_enemy_rise(std::string addr, engine::Vec2 p, float delay) override;
  void spawn_bones_routine(std::string addr, engine::Vec3 p, float time_to_destroy) override;
  // Loads a sprite by address and shows it in a UI image (the image must outlive the load or be
  // checked through a handle; the routine checks).
  void set_addressable_image_start_routine(std::string addr, engine::Ref<engine::ui::Image> image);
  engine::Routine set_addressable_image(std::string addr, engine::Ref<engine::ui::Image> image);
  void prefetch_addr_routine(std::string addr, engine::AssetKind kind) override;
  void prefetch_addr_routine(std::string addr) { prefetch_addr_routine(std::move(addr), engine::AssetKind::Template); }
  engine::Routine prefetch_addr(std::string addr, engine::AssetKind kind);
  // Places a copy of a loaded template and returns its component of type T (or null).
  template <class T>
  T* instantiate(const engine::AssetHandle& template_handle, engine::Vec3 position = {});

  // --- World progression ---
  void play_world() override;
  bool advance_current_level() override;
  engine::Routine load_level_with_scene_already_loaded(std::shared_ptr<Level> level, std::string env);
  void ShowTutorial();
  engine::Routine PauseAfterLoading();
  engine::Routine prefetch_all_worlds();
  engine::Routine load_save_when_remote_config_is_done();

 private:
  engine::Routine run_routine();
};

template <class T>
T* WorldSystem::instantiate(const engine::AssetHandle& template_handle, engine::Vec3 position) {
  engine::Object* copy = engine::AssetStore::instance().instantiate(template_handle, position);
  return copy ? copy->get_component<T>() : nullptr;
}

}  // namespace vorlash
