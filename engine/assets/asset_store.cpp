/*
 * Keeps templates and sprites registered by address and models asynchronous loading with tick
 * counters. load() queues a shared record, step() counts it down and settles it as succeeded or
 * failed, and the caller watches that same record through its handle. resident_ counts the
 * successful loads of an address that are not yet released, which decides how long its next load
 * takes. instantiate() needs a succeeded, unreleased template load, while instantiate_now() needs
 * only the registration.
 */
#include "engine/assets/asset_store.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

float AssetHandle::percent_complete() const {
  if (!load_) return 0;
  // A failed load also reports 1, so 1 means finished, not usable. While loading, 3 ticks in total
  // with 2 left give 1/3.
  if (load_->status != AssetStatus::Loading) return 1;
  return static_cast<float>(load_->ticks_total - load_->ticks_left) / static_cast<float>(load_->ticks_total);
}

const std::string& AssetHandle::address() const {
  // Static, so that an empty handle can return a reference that outlives the call.
  static const std::string empty;
  return load_ ? load_->address : empty;
}

AssetStore& AssetStore::instance() {
  static AssetStore store;
  return store;
}

void AssetStore::register_template(std::string address, TemplateFactory factory) {
  templates_[std::move(address)] = std::move(factory);
}

void AssetStore::register_sprite(std::string address) { sprites_[std::move(address)] = 1; }

bool AssetStore::has(const std::string& address, AssetKind kind) const {
  return kind == AssetKind::Template ? templates_.count(address) > 0 : sprites_.count(address) > 0;
}

AssetHandle AssetStore::load(const std::string& address, AssetKind kind) {
  auto l = std::make_shared<AssetLoad>();
  l->address = address;
  l->kind = kind;
  // Assets already in memory answer on the next tick; others take a short "download".
  bool resident = resident_.count(address) && resident_[address] > 0;
  // An unknown address also waits one tick, so its failure comes from step() like any other
  // result.
  l->ticks_total = l->ticks_left = resident || !has(address, kind) ? 1 : load_ticks_;
  in_flight_.push_back(l);
  return AssetHandle(l);
}

void AssetStore::step() {
  // The index moves on only past loads that are still counting; erasing shifts the next load into
  // slot i.
  for (size_t i = 0; i < in_flight_.size();) {
    AssetLoad& l = *in_flight_[i];
    if (--l.ticks_left > 0) {
      ++i;
      continue;
    }
    // Registration is looked up at completion, so an asset registered while its load was in flight
    // still succeeds.
    if (has(l.address, l.kind)) {
      l.status = AssetStatus::Succeeded;
      ++resident_[l.address];
    } else {
      l.status = AssetStatus::Failed;
      Log::errorf("ASSETS: [{}] No asset at this address", l.address);
    }
    in_flight_.erase(in_flight_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AssetStore::release(const AssetHandle& handle) {
  auto* l = const_cast<AssetLoad*>(handle.load());
  if (!l || l->released || l->status != AssetStatus::Succeeded) return;
  // The flag sits in the shared record, so a second release, even through a copy of the handle,
  // cannot lower the count twice.
  l->released = true;
  if (--resident_[l->address] <= 0) resident_.erase(l->address);
}

size_t AssetStore::loaded_count(const std::string& address) const {
  auto it = resident_.find(address);
  return it == resident_.end() ? 0 : static_cast<size_t>(it->second);
}

Object* AssetStore::instantiate(const AssetHandle& handle, Vec3 position, Transform* parent) {
  if (!handle.succeeded() || handle.load()->kind != AssetKind::Template) {
    Log::errorf("ASSETS: [{}] Instantiate of an asset that is not loaded", handle.debug_name());
    return nullptr;
  }
  return instantiate_now(handle.address(), position, parent);
}

Object* AssetStore::instantiate_now(const std::string& address, Vec3 position, Transform* parent) {
  auto it = templates_.find(address);
  if (it == templates_.end()) {
    Log::errorf("ASSETS: [{}] No template at this address", address);
    return nullptr;
  }
  Object* o = it->second(position, parent);
  if (!o) return nullptr;
  o->transform().set_position(position);
  o->transform().snap_interpolation();
  return o;
}

void AssetStore::clear() {
  templates_.clear();
  sprites_.clear();
  resident_.clear();
  in_flight_.clear();
}

}  // namespace engine
