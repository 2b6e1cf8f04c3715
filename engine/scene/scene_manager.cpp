/*
 * Keeps registered scene builders and a queue of loads in one shared state. Each process_pending
 * call advances only the front load; when its wait ends, it goes through build, which
 * load_scene_now calls directly. Building clears the World's non-surviving objects, then runs the
 * builder.
 */
#include "engine/scene/scene_manager.hpp"

#include <map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

struct SceneEntry {
  std::string name;
  SceneManager::Builder builder;
};

struct State {
  std::map<int, SceneEntry> scenes;
  std::vector<std::shared_ptr<SceneLoad>> pending;
  int load_ticks = 2;
  int active = -1;
};

State& state() {
  static State s;
  return s;
}

void build(int index) {
  State& s = state();
  // Must precede the builder: this also sets the scene number World::create stamps on new objects.
  World::current().clear_scene_objects(index);
  // Set before the lookup, so an unregistered index still becomes active, with its scene left
  // empty.
  s.active = index;
  auto it = s.scenes.find(index);
  if (it == s.scenes.end()) {
    Log::errorf("Scene {} is not in the build", index);
    return;
  }
  if (it->second.builder) it->second.builder();
}

}  // namespace

void SceneManager::register_scene(int build_index, std::string name, Builder builder) {
  state().scenes[build_index] = {std::move(name), std::move(builder)};
}

bool SceneManager::has_scene(int build_index) { return state().scenes.count(build_index) > 0; }

std::string SceneManager::scene_name(int build_index) {
  auto it = state().scenes.find(build_index);
  return it == state().scenes.end() ? std::string() : it->second.name;
}

std::shared_ptr<SceneLoad> SceneManager::load_scene_async(int build_index) {
  auto op = std::make_shared<SceneLoad>(build_index);
  state().pending.push_back(op);
  return op;
}

void SceneManager::load_scene_now(int build_index) { build(build_index); }
int SceneManager::active_scene() { return state().active; }
void SceneManager::set_load_ticks(int ticks) { state().load_ticks = ticks < 1 ? 1 : ticks; }

void SceneManager::process_pending() {
  State& s = state();
  if (s.pending.empty()) return;
  // One load at a time, in request order.
  auto op = s.pending.front();
  ++op->ticks_waited_;
  // The extra one keeps progress below 1 until the builder returns: with 2 ticks, 1/3, then 2/3.
  op->progress_ = static_cast<float>(op->ticks_waited_) / static_cast<float>(s.load_ticks + 1);
  if (op->ticks_waited_ < s.load_ticks) return;
  // Dequeued first, so loads the builder requests wait their turn; op keeps this one alive.
  s.pending.erase(s.pending.begin());
  build(op->build_index_);
  op->progress_ = 1;
  op->done_ = true;
}

// Loads dropped here never become done, even if callers still hold them.
void SceneManager::reset() { state() = State{}; }

}  // namespace engine
