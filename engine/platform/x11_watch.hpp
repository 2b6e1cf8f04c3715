#pragma once
// The window's X connection, watched: another client destroying the window, or the server
// dropping the connection (a window manager killing an unresponsive client), would otherwise end
// the process inside Xlib with an "X Error" and nothing saved. With the watch on, errors about the
// destroyed window are swallowed and reported as a lost window, so the frame loop can quit the
// usual way; a lost connection cannot be recovered, so `on_connection_lost` runs (it should save)
// and the process ends with status 0. Does nothing on other video drivers.
#include <functional>

struct SDL_Window;
union SDL_Event;

namespace engine::x11 {

// Installs the handlers for `window`; false when the window is not an X11 one.
bool watch(SDL_Window* window, std::function<void()> on_connection_lost);
// The window is gone (destroyed by another client, or its drawing failed for that reason).
bool window_lost();
// Looks at a system window-manager event for the window's destruction.
void note_event(const SDL_Event& event);
// Waits for the server's answers to everything sent so far, so errors about the destroyed window
// arrive while the handlers are still in place (before SDL shuts its video down).
void drain();
void unwatch();
// The display is an X one that no window manager runs on (none announces itself): nothing frames,
// moves or resizes windows there but their own client.
bool without_window_manager();

}  // namespace engine::x11
