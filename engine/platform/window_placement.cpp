/*
 * Works out where the window opens and keeps that placement between runs as a small JSON object.
 * The two placement functions are plain arithmetic on rectangles and need no window; the others
 * touch the disk, log trouble and report it through an empty optional or false. Reading checks
 * only that each key has the right type, so sizes and positions from the file still have to pass
 * through restore_placement().
 */
#include "engine/platform/window_placement.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

WindowPlacement default_placement(const PixelRect& usable, FrameSize frame) {
  int room_w = usable.w - frame.left - frame.right, room_h = usable.h - frame.top - frame.bottom;
  // Division rounds down, so the window stays exactly 16:9 within the room left by the frame. A
  // usable area of 1920×1040 with a frame of 8, 40, 8, 8 leaves 1904×992, so k = min(119, 110) =
  // 110 and the window is 1760×990. The floor of 1 keeps the size positive when there is no room.
  int k = std::max(1, std::min(room_w / 16, room_h / 9));
  WindowPlacement p;
  p.width = 16 * k;
  p.height = 9 * k;
  int outer_w = p.width + frame.left + frame.right, outer_h = p.height + frame.top + frame.bottom;
  // The outer rectangle is centred, then the frame's left and top turn its corner into the drawing
  // area's: 72 + 8 = 80 and 1 + 40 = 41 in the example above.
  p.x = usable.x + (usable.w - outer_w) / 2 + frame.left;
  p.y = usable.y + (usable.h - outer_h) / 2 + frame.top;
  return p;
}

WindowPlacement restore_placement(const WindowPlacement& saved, std::span<const PixelRect> usable_areas,
                                  const WindowPlacement& fallback) {
  WindowPlacement out = fallback;
  out.fullscreen = saved.fullscreen;
  if (saved.width < kMinWindowSide || saved.height < kMinWindowSide) return out;
  bool fits = false, reachable = false;
  for (const PixelRect& a : usable_areas) {
    // The two tests are independent: one display may be large enough while another holds the title
    // bar.
    fits = fits || (saved.width <= a.w && saved.height <= a.h);
    // Where the title bar meets the window: a pointer must be able to grab it to move the window.
    reachable = reachable || a.contains(saved.x + std::min(saved.width / 2, 64), saved.y);
  }
  // No displays at all also ends here, since `fits` starts false.
  if (!fits) return out;
  out.width = saved.width;
  out.height = saved.height;
  if (reachable) {
    out.x = saved.x;
    out.y = saved.y;
  } else if (!usable_areas.empty()) {
    const PixelRect& a = usable_areas[0];
    out.x = a.x + (a.w - out.width) / 2;
    out.y = a.y + (a.h - out.height) / 2;
  }
  return out;
}

void discard_unfinished_placement(const std::string& path) {
  std::error_code ec;
  // remove() gives false both for a missing file and for an error, so only a real removal is
  // logged.
  if (std::filesystem::remove(path + "_", ec)) Log::infof("WINDOW: [{}_] Removed, left by an unfinished write", path);
}

std::optional<WindowPlacement> read_window_placement(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  // Opening a named pipe would wait for a writer for ever.
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::warningf("WINDOW: [{}] Not a file; the window opens at its default", path);
    return std::nullopt;
  }
  std::ifstream in(path);
  // With exceptions off, bad JSON gives a discarded value. That is not an object, so the first
  // whole() below fails.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto whole = [&](const char* key, int& out) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
    out = j[key].get<int>();
    return true;
  };
  WindowPlacement p;
  if (!whole("x", p.x) || !whole("y", p.y) || !whole("width", p.width) || !whole("height", p.height) ||
      !j.contains("fullscreen") || !j["fullscreen"].is_boolean()) {
    Log::warningf("WINDOW: [{}] Not a window placement; the window opens at its default", path);
    return std::nullopt;
  }
  p.fullscreen = j["fullscreen"].get<bool>();
  return p;
}

bool write_window_placement(const std::string& path, const WindowPlacement& p) {
  nlohmann::ordered_json j;
  j["x"] = p.x;
  j["y"] = p.y;
  j["width"] = p.width;
  j["height"] = p.height;
  j["fullscreen"] = p.fullscreen;
  // Written aside and renamed, so a crash mid-write leaves the last good file.
  std::string temp = path + "_";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) {
      Log::errorf("WINDOW: [{}] Could not write the window placement", temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::errorf("WINDOW: [{}] Could not keep the window placement ({})", path, ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
