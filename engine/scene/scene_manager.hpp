#pragma once
// Scenes by build index, built in code by a builder function (our "scene file"). Loading a scene
// destroys every object not marked to survive scene loads and then runs the builder. An
// asynchronous load completes on a later tick; its progress runs from 0 to 1.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

class SceneLoad {
 public:
  explicit SceneLoad(int build_index) : build_index_(build_index) {}
  bool is_done() const { return done_; }
  float progress() const { return progress_; }
  int build_index() const { return build_index_; }

 private:
  friend class SceneManager;
  int build_index_;
  int ticks_waited_ = 0;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void register_scene(int build_index, std::string name, Builder builder);
  static bool has_scene(int build_index);
  static std::string scene_name(int build_index);
  // Replaces the scene on a later tick; the returned operation tells when it is done.
  static std::shared_ptr<SceneLoad> load_scene_async(int build_index);
  // Replaces the scene at once (between ticks: start-up, tests).
  static void load_scene_now(int build_index);
  static int active_scene();
  // Ticks an asynchronous load takes; the default mimics a short real load.
  static void set_load_ticks(int ticks);

  // Called by the frame loop at the start of every tick.
  static void process_pending();
  static void reset();  // forget scenes and pending loads (tests)
};

}  // namespace engine
