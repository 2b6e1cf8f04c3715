// A small X client for the window tests: finds the game's window by its title and does to it
// what a window manager or another program would. Every command prints one line and exits 0 on
// success.
//   wait TITLE                 until the window exists; prints its id
//   geometry TITLE             prints "W H X Y" of its drawing area (X Y on the root window)
//   move TITLE X Y W H         moves and resizes it
//   destroy TITLE              destroys it (XDestroyWindow), as another client can
//   kill TITLE                 drops its client's connection (XKillClient), as a window manager does
//   workarea X Y W H           announces a usable area on the root window (_NET_WORKAREA)
//   managed                    until a window manager runs on the display (a minute at most)
//   frame TITLE                prints "LEFT TOP RIGHT BOTTOM" of the frame the manager drew round it
//   shot TITLE FILE            writes what the window shows as a PNG
//   class TITLE                prints its WM_CLASS, "name class", as launchers match windows by it
//   icon TITLE                 prints "W H" of its first _NET_WM_ICON picture, or "none"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "engine/render/png_io.hpp"

namespace {

Window find(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) found = find(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// The game may still be starting: look for up to a minute.
Window wait_for(Display* d, const char* title) {
  for (int i = 0; i < 1200; ++i) {
    if (Window w = find(d, DefaultRootWindow(d), title)) return w;
    usleep(50000);
  }
  return 0;
}

bool managed(Display* d) {
  XWindowAttributes root{};
  return XGetWindowAttributes(d, DefaultRootWindow(d), &root) && (root.all_event_masks & SubstructureRedirectMask);
}

// The manager frames the window it reparents; the frame's extents sit on the client window.
bool frame_of(Display* d, Window w, long out[4]) {
  Atom atom = XInternAtom(d, "_NET_FRAME_EXTENTS", True);
  if (atom == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      count != 4 || !data) {
    if (data) XFree(data);
    return false;
  }
  for (int i = 0; i < 4; ++i) out[i] = reinterpret_cast<long*>(data)[i];
  XFree(data);
  return true;
}

bool shot(Display* d, Window w, const char* path) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  XImage* image =
      XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!image) return false;
  engine::Image out;
  out.width = a.width;
  out.height = a.height;
  out.pixels.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      uint8_t* o = &out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4];
      o[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
      o[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
      o[2] = static_cast<uint8_t>(p & image->blue_mask);
      o[3] = 255;
    }
  XDestroyImage(image);
  return engine::write_png(out, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::puts("no display");
    return 3;
  }
  std::string cmd = argv[1];
  if (cmd == "workarea" && argc == 6) {
    long area[4] = {std::atol(argv[2]), std::atol(argv[3]), std::atol(argv[4]), std::atol(argv[5])};
    Atom atom = XInternAtom(d, "_NET_WORKAREA", False);
    XChangeProperty(d, DefaultRootWindow(d), atom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(area), 4);
    XSync(d, False);
    std::puts("ok");
    return 0;
  }
  if (cmd == "managed") {
    for (int i = 0; i < 1200 && !managed(d); ++i) usleep(50000);
    std::puts(managed(d) ? "ok" : "no window manager");
    return managed(d) ? 0 : 4;
  }
  if (argc < 3) return 2;
  Window w = wait_for(d, argv[2]);
  if (!w) {
    std::puts("no window");
    return 4;
  }
  if (cmd == "wait") {
    std::printf("%lx\n", w);
  } else if (cmd == "geometry") {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", a.width, a.height, x, y);
  } else if (cmd == "move" && argc == 7) {
    XMoveResizeWindow(d, w, std::atoi(argv[3]), std::atoi(argv[4]), static_cast<unsigned>(std::atoi(argv[5])),
                      static_cast<unsigned>(std::atoi(argv[6])));
    std::puts("ok");
  } else if (cmd == "frame") {
    long f[4] = {0, 0, 0, 0};  // left, right, top, bottom as the property keeps them
    // The manager sets it once it has framed the window.
    for (int i = 0; i < 200 && !frame_of(d, w, f); ++i) usleep(50000);
    std::printf("%ld %ld %ld %ld\n", f[0], f[2], f[1], f[3]);
  } else if (cmd == "shot" && argc == 4) {
    if (!shot(d, w, argv[3])) {
      std::puts("no picture");
      return 5;
    }
    std::puts("ok");
  } else if (cmd == "destroy") {
    XDestroyWindow(d, w);
    std::puts("ok");
  } else if (cmd == "kill") {
    XKillClient(d, w);
    std::puts("ok");
  } else if (cmd == "class") {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) {
      std::puts("none");
    } else {
      std::printf("%s %s\n", hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "");
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  } else if (cmd == "icon") {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    Atom atom = XInternAtom(d, "_NET_WM_ICON", False);
    // The game sets it just after the window opens.
    for (int i = 0; i < 200 && !(data && items == 2); ++i) {
      if (data) XFree(data), data = nullptr;
      if (i > 0) usleep(50000);
      XGetWindowProperty(d, w, atom, 0, 2, False, XA_CARDINAL, &type, &format, &items, &left, &data);
    }
    if (data && items == 2) {
      const long* size = reinterpret_cast<const long*>(data);
      std::printf("%ld %ld\n", size[0], size[1]);
    } else {
      std::puts("none");
    }
    if (data) XFree(data);
  } else {
    return 2;
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
