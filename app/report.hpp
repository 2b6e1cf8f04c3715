#pragma once
// The --report JSON summary of a run. Sections are added by the parts of the game that exist.
#include <string>

#include <nlohmann/json.hpp>

namespace vorlash::app {

// The engine's part: the random seed, frames, scene, time and log counts per level.
nlohmann::ordered_json engine_report();
// The world rectangle the main camera's view shows on an output of `width` × `height` pixels:
// x and y of its lower left corner, its width and height; null without a camera.
nlohmann::ordered_json camera_report(float width, float height);
bool write_report(const std::string& path, const nlohmann::ordered_json& report);

}  // namespace vorlash::app
