#pragma once
// Assets by string address. Templates (object factories built in code or from content data) and
// sprites (procedural pictures drawn by name) are registered at start-up; a load is asynchronous:
// it completes on a later tick, reports progress 0..1 meanwhile, and fails for an unknown address.
// Handles keep an asset loaded until released; instantiate() places a copy of a loaded template.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {

enum class AssetKind : uint8_t { Template, Sprite };
enum class AssetStatus : uint8_t { Loading, Succeeded, Failed };

// Builds a fresh copy of a template at a world position, under `parent` (null: at the top level),
// and returns its root. Factories place the root before adding components, so awake() sees it.
using TemplateFactory = std::function<Object*(Vec3 position, Transform* parent)>;

struct AssetLoad {
  std::string address;
  AssetKind kind = AssetKind::Template;
  AssetStatus status = AssetStatus::Loading;
  int ticks_left = 0;
  int ticks_total = 1;
  bool released = false;
};

class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<AssetLoad> load) : load_(std::move(load)) {}
  bool valid() const { return load_ != nullptr; }
  bool is_done() const { return load_ && load_->status != AssetStatus::Loading; }
  bool succeeded() const { return load_ && load_->status == AssetStatus::Succeeded && !load_->released; }
  bool failed() const { return !load_ || load_->status == AssetStatus::Failed; }
  // Download progress 0..1.
  float percent_complete() const;
  const std::string& address() const;
  std::string debug_name() const { return valid() ? address() : std::string("(invalid)"); }
  const AssetLoad* load() const { return load_.get(); }

 private:
  std::shared_ptr<AssetLoad> load_;
};

class AssetStore {
 public:
  static AssetStore& instance();

  void register_template(std::string address, TemplateFactory factory);
  void register_sprite(std::string address);
  bool has(const std::string& address, AssetKind kind) const;
  // Ticks a first load takes (later loads of an address already in memory take one).
  void set_load_ticks(int ticks) { load_ticks_ = ticks < 1 ? 1 : ticks; }

  AssetHandle load(const std::string& address, AssetKind kind = AssetKind::Template);
  void release(const AssetHandle& handle);
  // Places a copy of a loaded template; null (and an error in the log) when it is not loaded.
  Object* instantiate(const AssetHandle& handle, Vec3 position, Transform* parent = nullptr);
  // Builds a template directly, bypassing loading (tests and engine-internal use).
  Object* instantiate_now(const std::string& address, Vec3 position, Transform* parent = nullptr);

  // Frame loop: advances loads in flight.
  void step();
  size_t loads_in_flight() const { return in_flight_.size(); }
  size_t loaded_count(const std::string& address) const;
  void clear();  // forget every registration (tests)

 private:
  std::map<std::string, TemplateFactory> templates_;
  std::map<std::string, int> sprites_;
  std::map<std::string, int> resident_;  // address → live handles
  std::vector<std::shared_ptr<AssetLoad>> in_flight_;
  int load_ticks_ = 3;
};

}  // namespace engine
