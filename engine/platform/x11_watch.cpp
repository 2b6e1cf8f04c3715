/*
 * Replaces Xlib's two error handlers, which are global to the process, so the handlers, the event
 * hook and the queries share one static record. A destroyed window shows up as an X error or as a
 * DestroyNotify event; whichever comes first sets the `lost` flag and logs, and the other stays
 * quiet. watch() fills the record and unwatch() empties it. Built without X11 support, the
 * functions are stubs that do nothing or return false.
 */
#include "engine/platform/x11_watch.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.hpp"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORLASH_HAS_X11)
#define VORLASH_WATCH_X11 1
#include <X11/Xlib.h>
#endif

namespace engine::x11 {

#if defined(VORLASH_WATCH_X11)
namespace {

struct Watch {
  Display* display = nullptr;
  Window window = 0;
  bool lost = false;
  XErrorHandler previous_error = nullptr;
  XIOErrorHandler previous_io = nullptr;
  std::function<void()> on_connection_lost;
};

// Xlib passes its handlers no user pointer, so they reach their state through this function.
Watch& w() {
  static Watch watch;
  return watch;
}

int on_error(Display* display, XErrorEvent* error) {
  Watch& s = w();
  // Once the window is lost, every error on this display is swallowed, because later requests can
  // fail on resources other than the window itself. Other errors go to the previous handler.
  if (display == s.display && (s.lost || error->resourceid == s.window)) {
    if (!s.lost) Log::warning("WINDOW: The window was destroyed from outside; closing the game");
    s.lost = true;
    return 0;
  }
  return s.previous_error ? s.previous_error(display, error) : 0;
}

// Xlib ends the process when this returns, so it does not.
int on_io_error(Display*) {
  Watch& s = w();
  Log::warning("WINDOW: The connection to the display was lost; saving and closing the game");
  s.lost = true;
  if (s.on_connection_lost) s.on_connection_lost();
  // _Exit skips destructors and atexit handlers, which might still use the dead connection, and it
  // need not flush C streams. The flush follows the callback so that its output is included.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

bool watch(SDL_Window* window, std::function<void()> on_connection_lost) {
  SDL_SysWMinfo info;
  // SDL reads this version before filling `info`, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Watch& s = w();
  s.display = info.info.x11.display;
  s.window = info.info.x11.window;
  s.lost = false;
  s.on_connection_lost = std::move(on_connection_lost);
  // Call unwatch() before watching again, or our own handler is saved here as the previous one and
  // forwards to itself.
  s.previous_error = XSetErrorHandler(on_error);
  s.previous_io = XSetIOErrorHandler(on_io_error);
  // SDL leaves these events off by default, and note_event() depends on them.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

bool window_lost() { return w().lost; }

void note_event(const SDL_Event& event) {
  Watch& s = w();
  if (event.type != SDL_SYSWMEVENT || !s.display || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == s.window && !s.lost) {
    Log::warning("WINDOW: The window was destroyed from outside; closing the game");
    s.lost = true;
  }
}

void drain() {
  // False keeps the queued events instead of discarding them.
  if (w().display) XSync(w().display, False);
}

void unwatch() {
  Watch& s = w();
  if (!s.display) return;
  XSetErrorHandler(s.previous_error);
  XSetIOErrorHandler(s.previous_io);
  // Comes last, as it clears the saved handlers. It also drops the callback and makes a repeated
  // call return early.
  s = Watch{};
}

bool without_window_manager() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // A window manager is the one client that redirects the root window's children to itself.
  XWindowAttributes root{};
  // A failed query counts as managed, so the function returns true only on a definite answer.
  bool managed =
      !XGetWindowAttributes(d, DefaultRootWindow(d), &root) || (root.all_event_masks & SubstructureRedirectMask);
  XCloseDisplay(d);
  return !managed;
}

#else

bool watch(SDL_Window*, std::function<void()>) { return false; }
bool window_lost() { return false; }
void note_event(const SDL_Event&) {}
void drain() {}
void unwatch() {}
bool without_window_manager() { return false; }

#endif

}  // namespace engine::x11
