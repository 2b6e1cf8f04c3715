/*
 * Gathers parts of a run's JSON summary and writes a finished document to disk. The two report
 * functions read the engine's static state, so their values are those of the moment of the call.
 * Each returns a JSON value of its own, and write_report puts whatever value it is given into a
 * file.
 */
#include "app/report.hpp"

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/camera.hpp"

namespace vorlash::app {

nlohmann::ordered_json engine_report() {
  using engine::Log;
  using engine::LogLevel;
  nlohmann::ordered_json r;
  r["seed"] = engine::Random::current_seed();
  r["frames"] = engine::Time::frame_count();
  r["scene"] = engine::SceneManager::active_scene();
  r["scene_name"] = engine::SceneManager::scene_name(engine::SceneManager::active_scene());
  r["time"] = engine::Time::time();
  r["unscaled_time"] = engine::Time::unscaled_time();
  r["time_scale"] = engine::Time::time_scale();
  r["log"] = {{"info", Log::count(LogLevel::Info)},
              {"warning", Log::count(LogLevel::Warning)},
              {"error", Log::count(LogLevel::Error)}};
  return r;
}

nlohmann::ordered_json camera_report(float width, float height) {
  const engine::Camera* cam = engine::Camera::main();
  // Written as negated comparisons so that a NaN size is turned away too; the nullptr becomes a
  // JSON null.
  if (!cam || !(width >= 1) || !(height >= 1)) return nullptr;
  engine::Rect shown = cam->view(1).view_rect({width, height});
  return {{"x", shown.min.x}, {"y", shown.min.y}, {"width", shown.size().x}, {"height", shown.size().y}};
}

bool write_report(const std::string& path, const nlohmann::ordered_json& report) {
  std::ofstream out(path, std::ios::trunc);
  out << report.dump(2) << "\n";
  // A failed open leaves the stream in a failed state, so this test covers it as well.
  if (!out) {
    engine::Log::errorf("REPORT: [{}] Could not write the report", path);
    return false;
  }
  return true;
}

}  // namespace vorlash::app
