#pragma once
// Where the window opens: the largest 16:9 window that fits the display's usable area (the screen
// less its task bars), or the size, position and fullscreen state it had when the game last
// closed, kept in a small file of the data directory. Pure rules here; the frame loop applies them.
#include <optional>
#include <span>
#include <string>

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The window manager's frame around the window's drawing area.
struct FrameSize {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowPlacement {
  int x = 0, y = 0;           // the drawing area's top-left corner, in desktop pixels
  int width = 0, height = 0;  // the drawing area, while not fullscreen
  bool fullscreen = false;
};

// Until a window exists its frame is unknown; this leaves room for a usual title bar and border.
constexpr FrameSize kAssumedFrame{8, 40, 8, 8};
constexpr int kMinWindowSide = 64;

// A multiple of 16×9 as large as fits `usable` with `frame` around it (at least 16×9), placed in the
// middle of the usable area.
WindowPlacement default_placement(const PixelRect& usable, FrameSize frame);

// `saved` where it still makes sense on these displays, `fallback` otherwise: a window larger than
// every usable area now (a smaller monitor) or whose title bar would be on no display opens at the
// default instead; the fullscreen state is kept either way.
WindowPlacement restore_placement(const WindowPlacement& saved, std::span<const PixelRect> usable_areas,
                                  const WindowPlacement& fallback);

// Removes the temporary file a write killed part-way left beside `path` (start-up).
void discard_unfinished_placement(const std::string& path);
// The remembered placement, or nothing for a missing or unreadable file (logged).
std::optional<WindowPlacement> read_window_placement(const std::string& path);
bool write_window_placement(const std::string& path, const WindowPlacement& placement);

}  // namespace engine
