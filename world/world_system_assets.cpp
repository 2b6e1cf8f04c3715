// The asset primitives of the world system: load by address, place copies, count loads in flight
// in loading_addressables and keep every handle for the menu to release.
#include <array>

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/ui/image.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/records/record_json.hpp"
#include "world/content_loader.hpp"
#include "world/expiring_spawn.hpp"
#include "world/remote_config.hpp"
#include "world/tunable_enemy.hpp"
#include "world/world_system.hpp"

namespace vorlash {
namespace {

using engine::AssetHandle;
using engine::AssetStore;
using engine::Log;
using engine::Vec3;

// Assets already in memory finish within a frame or two, so the 0.1 s poll is kept for loads
// that are visibly under way.
bool worth_a_long_wait(float progress) { return progress > 0.01f && progress < 0.99f; }

// The common wait: returns once the load has succeeded, or failed (logged with `operation`).
// `fresh_waits`: a new wait object for every poll instead of the shared one.
engine::Routine wait_for_load(AssetHandle handle, std::string operation, bool fresh_waits = false) {
  // Failure is checked only after a wait, so a load that has already failed still costs one wait
  // before it is logged. At progress 0 the wait is a single frame; at 0.4 it is 0.1 s. No result
  // is handed back, so callers must test succeeded() themselves.
  while (!handle.succeeded()) {
    if (!worth_a_long_wait(handle.percent_complete()))
      co_await engine::next_frame();
    else if (fresh_waits)
      co_await engine::WaitForSeconds{0.1};
    else
      co_await WorldSystem::wait_0_1s;
    if (handle.failed()) {
      Log::error("Addressable operation failed! " + operation + "(" + handle.debug_name() + ")");
      co_return;
    }
  }
}

// The four ground pieces wait together on their mean progress; each failure is logged once.
engine::Routine wait_for_pieces(std::array<AssetHandle, 4> pieces) {
  // Remembers which pieces were logged, because a failed piece is seen again on later polls while
  // the others still load.
  std::array<bool, 4> reported{};
  while (true) {
    bool all_done = true;
    float progress = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      // Each piece adds a quarter: progress of 1, 1, 1 and 0 gives 0.75, which selects the 0.1 s
      // wait.
      progress += pieces[i].percent_complete() / 4;
      if (pieces[i].failed() && !reported[i]) {
        reported[i] = true;
        Log::error("Addressable operation failed! spawn_addressable(" + pieces[i].debug_name() + ")");
      }
      all_done = all_done && pieces[i].is_done();
    }
    if (all_done) co_return;
    if (worth_a_long_wait(progress))
      co_await WorldSystem::wait_0_1s;
    else
      co_await engine::next_frame();
  }
}

void log_invalid_spawn(const std::string& addr) {
  Log::error("Tried spawning invalid addressable! spawn_addressable(" + addr + ")");
}

// Puts one scaled copy in the scene, or returns null when the asset did not load or no copy was
// made, so callers must check before using the result. A null name leaves the copy's name as it
// is.
engine::Object* place(const AssetHandle& handle, Vec3 p, Vec3 scale, const std::string* name) {
  if (!handle.succeeded()) return nullptr;  // a missing piece was logged by the wait
  engine::Object* copy = AssetStore::instance().instantiate(handle, p);
  if (!copy) return nullptr;
  copy->transform().set_local_scale(scale);
  if (name) copy->name = *name;
  return copy;
}

}  // namespace

// The maximum is the peak of the count since it last fell to zero. Three loads started and two
// finished leave a count of 1 against a maximum of 3.
void WorldSystem::increment_loading_addr() {
  ++loading_addressables;
  if (loading_addressables > max_loading_addressables) max_loading_addressables = loading_addressables;
}

// The last load to finish resets the peak, so the next batch is measured afresh. A routine that
// was counted must come through here once on failure too, or the count stays above zero.
void WorldSystem::decrement_loading_addr() {
  --loading_addressables;
  if (loading_addressables <= 0) max_loading_addressables = 0;
}

void WorldSystem::start_spawn_addressable_routine(std::string addr, engine::Vec3 p) {
  engine::start_routine(this, spawn_addressable(std::move(addr), p));
}

// Raises the count itself and lowers it on both ways out.
engine::Routine WorldSystem::spawn_addressable(std::string addr, engine::Vec3 p) {
  increment_loading_addr();
  AssetHandle handle = AssetStore::instance().load(addr);
  co_await wait_for_load(handle, "spawn_addressable");
  if (!handle.succeeded()) {
    decrement_loading_addr();
    log_invalid_spawn(addr);
    co_return;
  }
  place(handle, p, {1, 1, 1}, &addr);
  decrement_loading_addr();
  if (addr != "cheats") list_loaded_addressables.push_back(handle);
}

// Only lowers the count, so the caller must have raised it beforehand. Each entry holds the
// position in x and y and the width in z: {3, 2, 4} becomes a platform four units wide at (3, 2).
engine::Routine WorldSystem::spawn_addressables_for_platforms(std::string addr, std::vector<engine::Vec3> p) {
  AssetHandle handle = AssetStore::instance().load(addr);
  co_await wait_for_load(handle, "spawn_addressable");
  if (!handle.succeeded()) {
    decrement_loading_addr();
    log_invalid_spawn(addr);
    co_return;
  }
  for (const engine::Vec3& entry : p)
    if (engine::Object* copy = place(handle, {entry.x, entry.y, 0}, {entry.z, 1, 1}, &addr))
      GI::level.platforms.emplace_back(copy);
  decrement_loading_addr();
  list_loaded_addressables.push_back(handle);
}

// Builds the ground from blocks given as centre x, y, width z and height w. The outermost two
// become walls; the rest are put together from top, middle and bottom pieces according to their
// height. Like the platform routine, it lowers the count without raising it.
engine::Routine WorldSystem::spawn_addressables_for_grounds(std::string addr, std::vector<engine::Vec4> p,
                                                            std::vector<int> ice) {
  AssetStore& store = AssetStore::instance();
  const std::array<AssetHandle, 4> pieces = {store.load(addr + "_top"), store.load(addr + "_middle"),
                                             store.load(addr + "_bottom"), store.load(addr + "_wall")};
  const AssetHandle& top = pieces[0];
  const AssetHandle& middle = pieces[1];
  const AssetHandle& bottom = pieces[2];
  const AssetHandle& wall = pieces[3];
  // The ice top only for a room that has ice.
  AssetHandle ice_top;
  // Without ice the handle stays empty and is not queried later, because no index can match. The
  // other four loads were requested above, before this wait begins.
  if (!ice.empty()) {
    ice_top = store.load(addr + "_ice");
    co_await wait_for_load(ice_top, "spawn_addressable");
    list_loaded_addressables.push_back(ice_top);
  }
  co_await wait_for_pieces(pieces);
  // Kept even on the early end below, so the menu's release covers the pieces that did load.
  list_loaded_addressables.insert(list_loaded_addressables.end(), pieces.begin(), pieces.end());
  // Only the top is indispensable. If another piece failed, place returns null for it and the
  // block is built without that part.
  if (!top.succeeded()) {
    decrement_loading_addr();
    log_invalid_spawn(top.debug_name());
    co_return;
  }

  // The outermost blocks right and left of the origin are the room's walls.
  engine::Vec4 right{}, left{};
  // The strict comparison keeps the first of several blocks at the same extreme x. With x of -12,
  // 3 and 12, left is the block at -12 and right the one at 12.
  for (const engine::Vec4& g : p) {
    if (g.x > right.x) right = g;
    if (g.x < left.x) left = g;
  }
  place(wall, {right.x, right.y, 0}, {right.z, right.w, 1}, nullptr);
  place(wall, {left.x, left.y, 0}, {left.z, left.w, 1}, nullptr);

  // Later blocks lie slightly behind earlier ones so overlapping pieces do not flicker.
  float depth = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const engine::Vec4& g = p[i];
    if (g.x == right.x || g.x == left.x) continue;
    // The indices count all of p, walls included. If the ice piece failed to load, the block gets
    // the plain top.
    bool is_ice = std::find(ice.begin(), ice.end(), static_cast<int>(i)) != ice.end() && ice_top.succeeded();
    const AssetHandle& top_piece = is_ice ? ice_top : top;
    const float x = g.x, y = g.y, z = g.z, w = g.w;
    depth += (y + w) * -0.001f;
    if (w < 1.5f) {
      place(top_piece, {x, y, depth}, {z, w, 1}, &addr);
    } else if (w <= 2) {
      // The two halves meet at y: with w = 2 each is 1 tall, centred at y + 0.5 and y - 0.5.
      place(top_piece, {x, y + 0.25f * w, depth}, {z, 0.5f * w, 1}, &addr);
      place(bottom, {x, y - 0.25f * w, depth}, {z, 0.5f * w, 1}, &addr);
    } else {
      // The caps stay 1 tall and the middle fills the rest with a slight overlap, which leaves no
      // gap at the seams. With w = 4 the caps cover y + 1 to y + 2 and y - 2 to y - 1, while the
      // middle is 2.1 tall and reaches 0.05 into each.
      place(top_piece, {x, y + 0.5f * w - 0.5f, depth}, {z, 1, 1}, &addr);
      place(middle, {x, y, depth}, {z, w - 1.9f, 1}, &addr);
      place(bottom, {x, y - 0.5f * w + 0.5f, depth}, {z, 1, 1}, &addr);
    }
  }
  decrement_loading_addr();
}

void WorldSystem::spawn_addressables_for_enemies_routine(std::string addr, std::vector<engine::Vec2> p, float dp_x,
                                                         float dp_y, float delay) {
  // Raised before the routine starts, so a delayed spawn counts as loading during its delay too.
  // The true passed below makes the routine lower it again.
  increment_loading_addr();
  engine::start_routine(this, spawn_addressables_for_enemies(std::move(addr), std::move(p), dp_x, dp_y, delay, true));
}

engine::Routine WorldSystem::spawn_addressables_for_enemies(std::string addr, std::vector<engine::Vec2> p, float dp_x,
                                                            float dp_y, float delay,
                                                            bool should_decrement_loading_addr) {
  if (delay > 0)
    co_await engine::wait_seconds(delay);
  else
    co_await engine::next_frame();
  AssetHandle handle = AssetStore::instance().load(addr);
  // The tuning is asked for every spawn, without the record cache.
  auto slot = std::make_shared<Json_Container_For_Corotines>();
  co_await wait_for_load(handle, "spawn_addressable");
  if (!handle.succeeded()) {
    if (should_decrement_loading_addr) decrement_loading_addr();
    log_invalid_spawn(addr);
    co_return;
  }
  if (GI::remote_config)
    co_await GI::remote_config->get_data(addr, slot);
  else
    answer_from_builtin(addr, *slot);
  // Stays null when no record came back; the enemies are then still placed, with an error logged
  // for each.
  std::shared_ptr<Remote_Enemy> tuning;
  if (slot->result && !slot->result->empty())
    tuning = usable_or_builtin<Remote_Enemy>(addr, *slot->result, parse_remote_enemy(*slot->result));

  for (const engine::Vec2& point : p) {
    engine::Object* copy = place(handle, {point.x, point.y, 0}, {1, 1, 1}, &addr);
    auto* enemy = copy ? copy->get_component<Tunable_Enemy>() : nullptr;
    if (!enemy) continue;  // hazards, the angel and the merchant take no tuning
    if (tuning)
      enemy->setup_characteristics(tuning->dmg, tuning->hp, tuning->fr, tuning->crit, tuning->mult);
    else
      Log::error("No tuning for enemy " + addr + "; it keeps its defaults");
    GI::level.enemys.emplace_back(enemy);
    // Set after the tuning, so setup_characteristics cannot overwrite the impulse.
    enemy->dp = {dp_x, dp_y};
  }
  if (should_decrement_loading_addr) decrement_loading_addr();
  list_loaded_addressables.push_back(handle);
}

void WorldSystem::spawn_enemy_routine(std::string addr, engine::Vec2 p, engine::Vec2 dp) {
  spawn_addressables_for_enemies_routine(std::move(addr), {p}, dp.x, dp.y, 0);
}

// Passes false because nothing was counted here, so a pending rise does not show in the loading
// count. The started routine is kept in list_spawn_addressables.
void WorldSystem::schedule_enemy_rise(std::string addr, engine::Vec2 p, float delay) {
  list_spawn_addressables.push_back(
      engine::start_routine(this, spawn_addressables_for_enemies(std::move(addr), {p}, 0, 0, delay, false)));
}

void WorldSystem::spawn_bones_routine(std::string addr, engine::Vec3 p, float time_to_destroy) {
  engine::start_routine(this, spawn_addressables_for_bones(std::move(addr), p, time_to_destroy));
}

engine::Routine WorldSystem::spawn_addressables_for_bones(std::string addr, engine::Vec3 p, float time_to_destroy) {
  increment_loading_addr();
  AssetHandle handle = AssetStore::instance().load(addr);
  co_await wait_for_load(handle, "spawn_addressable", true);
  if (!handle.succeeded()) {
    decrement_loading_addr();
    log_invalid_spawn(addr);
    co_return;
  }
  engine::Object* copy = place(handle, p, {1, 1, 1}, &addr);
  // Searches the children too, so the component may sit below the template's root. A copy without
  // one is left as it is.
  if (auto* bones = copy ? copy->get_component_in_children<Expiring_Spawn>() : nullptr)
    bones->time_to_destroy = time_to_destroy;
  decrement_loading_addr();
  list_loaded_addressables.push_back(handle);
}

void WorldSystem::set_addressable_image_start_routine(std::string addr, engine::Ref<engine::ui::Image> image) {
  engine::start_routine(this, set_addressable_image(std::move(addr), image));
}

engine::Routine WorldSystem::set_addressable_image(std::string addr, engine::Ref<engine::ui::Image> image) {
  increment_loading_addr();
  AssetHandle handle = AssetStore::instance().load(addr, engine::AssetKind::Sprite);
  co_await wait_for_load(handle, "set_addressable_image");
  // Lowered before the check, so one call covers both success and failure.
  decrement_loading_addr();
  if (!handle.succeeded()) {
    Log::error("Tried loading invalid addressable! set_addressable_image(" + addr + ")");
    co_return;
  }
  // Listed before the image is checked, so the handle is kept for release even if the screen has
  // gone.
  list_loaded_addressables.push_back(handle);
  if (engine::ui::Image* target = image.get()) {  // the screen may have closed meanwhile
    target->sprite = addr;
    target->color = engine::Color::white();
  }
}

void WorldSystem::prefetch_addr_routine(std::string addr, engine::AssetKind kind) {
  engine::start_routine(this, prefetch_addr(std::move(addr), kind));
}

// Places nothing and leaves the loading count alone; its effect is to request the asset and keep
// the handle in the list.
engine::Routine WorldSystem::prefetch_addr(std::string addr, engine::AssetKind kind) {
  AssetHandle handle = AssetStore::instance().load(addr, kind);
  co_await wait_for_load(handle, "spawn_addressable");
  list_loaded_addressables.push_back(handle);
}

}  // namespace vorlash
