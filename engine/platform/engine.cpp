/*
 * Connects the fixed-tick game loop to SDL's window, input and gamepads. After start() has set up
 * a renderer, run() alternates poll_events(), which turns SDL events into queued Input calls, with
 * tick(), which steps the game, and in a window with render(), which draws between two ticks.
 * Placement code runs alongside: open_window() picks a spot, settle_window() corrects it over the
 * following polls, and track_window() then copies later moves into placement_, which is written
 * out at the end. quit_requested_ ends the loop, whether a signal, a window event or a caller set
 * it. The constructor publishes the world and physics globally and the destructor withdraws them.
 */
#include "engine/platform/engine.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/outside_wait.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/platform/pointer_mapping.hpp"
#include "engine/platform/x11_watch.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/png_io.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/view/camera.hpp"

namespace engine {
namespace {

// A function-local static is initialised on first use, so the pointer is valid to read whatever
// order other static objects are built in. The returned reference lets the constructor and
// destructor assign through it.
Engine*& current_engine() {
  static Engine* e = nullptr;
  return e;
}

// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler. poll_events() picks it up, and it is not cleared again, so it also holds for an engine
// made later in the same process.
std::atomic<bool> g_signal_quit{false};
extern "C" void on_quit_signal(int) { g_signal_quit = true; }

// Works on keycodes, which follow the keyboard layout, not on physical positions. Keys without an
// entry give nullopt and poll_events() drops them.
std::optional<Key> key_from_sdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F11: return Key::F11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_1: return Key::One;
    case SDLK_2: return Key::Two;
    case SDLK_3: return Key::Three;
    case SDLK_0: return Key::Zero;
    case SDLK_4: return Key::Four;
    case SDLK_5: return Key::Five;
    case SDLK_6: return Key::Six;
    case SDLK_7: return Key::Seven;
    case SDLK_8: return Key::Eight;
    case SDLK_9: return Key::Nine;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: break;
  }
  // The letters, in the alphabet's order.
  static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                       Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                       Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
  // SDL's letter keycodes are the consecutive lower-case ASCII values, so the difference is the
  // table index: SDLK_c - SDLK_a is 2, which gives Key::C.
  if (k >= SDLK_a && k <= SDLK_z) return kLetters[k - SDLK_a];
  return std::nullopt;
}

// Buttons without an entry, such as the stick clicks, give nullopt and are not queued.
std::optional<PadButton> pad_button_from_sdl(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

// audio_ is built from mixer_, so mixer_ has to stay declared before it in the class. SDL is not
// touched here; that waits for start().
Engine::Engine(EngineConfig config) : config_(std::move(config)), audio_(mixer_) {
  current_engine() = this;
  World::set_current(&world_);
  // Nothing is drawn between the ticks of a headless run: its pictures show where things are.
  world_.keep_previous_positions(!config_.headless);
  Physics::set_world(&physics_);
  Time::reset(config_.tick_seconds);
  // SDL installs its own handlers for these signals only where the default is still in place, so
  // setting them before start() brings SDL up keeps these in force.
  std::signal(SIGTERM, on_quit_signal);
  std::signal(SIGINT, on_quit_signal);
}

// The order matters. The placement is read while the window exists, the world is cleared while
// renderer, audio and physics are still there for whatever it destroys, and the renderer goes
// before the window it draws into. Pads are closed before their subsystem quits.
Engine::~Engine() {
  remember_window();
  world_.clear();
  renderer_.reset();
  audio_.close();
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (sdl_pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (window_) SDL_DestroyWindow(window_);
  // Errors about a window destroyed from outside must arrive while they are still swallowed.
  x11::drain();
  x11::unwatch();
  if (sdl_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Withdrawn only if it is still this engine's world, so another world made current since then
  // stays in place.
  if (World::current_or_null() == &world_) World::set_current(nullptr);
  Physics::set_world(nullptr);
  if (current_engine() == this) current_engine() = nullptr;
}

// Null before an engine is constructed and after the current one is destroyed; with several, the
// one constructed last.
Engine* Engine::current() { return current_engine(); }

// On failure nothing is undone here: sdl_video_, window_ and renderer_ record how far it got, and
// the destructor releases just that. The headless branch returns before any SDL subsystem is
// started.
bool Engine::start() {
  if (!config_.placement_file.empty()) discard_unfinished_placement(config_.placement_file);
  if (config_.headless) {
    // Sized like the off-screen frames, so the aspect that tick() gives the camera matches the one
    // screenshot() draws with.
    renderer_ = std::make_unique<NullRenderer>(
        Vec2{static_cast<float>(config_.offscreen_width), static_cast<float>(config_.offscreen_height)});
    audio_.open(true);
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::errorf("WINDOW: Could not start video: {}", SDL_GetError());
    return false;
  }
  sdl_video_ = true;
  if (!open_window()) return false;
  auto sdl = SdlRenderer::create_for_window(window_, true);
  if (!sdl) sdl = SdlRenderer::create_for_window(window_, false);
  if (!sdl) {
    Log::error("WINDOW: No renderer for the window");
    return false;
  }
  renderer_ = std::move(sdl);
  // After the renderer: an OpenGL renderer may have replaced the window's X window with another.
  x11::watch(window_, [this] { shut_down_without_display(); });
  audio_.open(false);
  // Pads are welcome, not needed: without the subsystem the keyboard and touch still play.
  // Pads already plugged in announce themselves as added on the first poll.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    sdl_pads_ = true;
  else
    Log::warningf("INPUT: No gamepad support: {}", SDL_GetError());
  return true;
}

// Takes the device index that SDL's "added" event carries, which is not the instance id
// close_pad() needs. Joysticks that SDL has no controller mapping for are ignored.
void Engine::open_pad(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(device_index);
  if (!pad) {
    Log::warningf("INPUT: Could not open gamepad {}: {}", device_index, SDL_GetError());
    return;
  }
  for (SDL_GameController* open : pads_)
    if (open == pad) {
      SDL_GameControllerClose(pad);  // a pad already open: SDL counted a second reference
      return;
    }
  pads_.push_back(pad);
  Input::queue_pad_connection(true);
  const char* name = SDL_GameControllerName(pad);
  Log::infof("INPUT: Gamepad connected: {}", name ? name : "unnamed");
}

// Matches by instance id, since device indices shift as pads come and go. An id that is not in
// pads_, such as that of a pad that failed to open, changes nothing.
void Engine::close_pad(int instance_id) {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != instance_id) continue;
    SDL_GameControllerClose(pads_[i]);
    pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
    Input::queue_pad_connection(false);
    Log::info("INPUT: Gamepad disconnected");
    return;
  }
}

// Chooses the placement before the window exists: the saved one fitted to today's displays, else
// the default. A size given in the config replaces the width and height of either.
bool Engine::open_window() {
  std::vector<PixelRect> usable;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) usable.push_back({r.x, r.y, r.w, r.h});
  }
  // Keeps usable[0] valid below when no display reports an area.
  if (usable.empty()) usable.push_back({0, 0, 1280, 720});
  // The real frame is unknown until the window exists, so an assumed one is used; settle_window()
  // refits with the real one.
  WindowPlacement fitted = default_placement(usable[0], kAssumedFrame);
  std::optional<WindowPlacement> saved;
  if (!config_.placement_file.empty()) saved = read_window_placement(config_.placement_file);
  WindowPlacement p = saved ? restore_placement(*saved, usable, fitted) : fitted;
  if (config_.window_size_given) {
    p.width = config_.window_width;
    p.height = config_.window_height;
    // A saved position is kept even when the size is overridden. Without one the window is
    // centred: 1280 wide in a 1920 wide area starting at 0 gives x = 320.
    if (!saved) {
      p.x = usable[0].x + (usable[0].w - p.width) / 2;
      p.y = usable[0].y + (usable[0].h - p.height) / 2;
    }
  }
  // The config can force fullscreen on but cannot turn a remembered fullscreen off.
  p.fullscreen = p.fullscreen || config_.fullscreen;
  no_window_manager_ = x11::without_window_manager();

  // Everything is drawn in order, so the window needs no depth or stencil buffer. Without one a
  // software rasteriser also drops what an opaque shape covers whole and fills rectangles fast.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // With no window manager to make it fullscreen, the window opens windowed and covers the display.
  if (p.fullscreen && !no_window_manager_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config_.title.c_str(), p.x, p.y, p.width, p.height, flags);
  if (!window_) {
    Log::errorf("WINDOW: Could not open a window: {}", SDL_GetError());
    return false;
  }
  // Stored before cover_display(), which leaves this windowed size and position alone so that
  // leaving fullscreen can return to them.
  placement_ = p;
  if (p.fullscreen) {
    if (no_window_manager_) cover_display(true);
    Log::infof("WINDOW: {}x{} at {},{}, fullscreen", placement_.width, placement_.height, placement_.x, placement_.y);
    return true;
  }
  // Refitting is for the default placement alone; a saved spot or a requested size must not be
  // changed by it. The deadline is two seconds away, in SDL's milliseconds.
  settling_ = {.active = true,
               .refit = !saved && !config_.window_size_given,
               .asked_x = p.x,
               .asked_y = p.y,
               .deadline_ms = SDL_GetTicks64() + 2000,
               .usable = usable[0]};
  settle_window();
  return true;
}

// Remembers the request so the next correction can measure how far the window missed it, and
// clears `answered` so settle_window() waits for a reaction to this request, not an earlier one.
void Engine::ask_window_position(int x, int y) {
  SDL_SetWindowPosition(window_, x, y);
  settling_.asked_x = x;
  settling_.asked_y = y;
  settling_.answered = false;
}

// Runs once from open_window() and then after every drained batch of events, making at most one
// position request per call. It ends when the window matches placement_, after three corrections,
// or at the deadline.
void Engine::settle_window() {
  if (!settling_.active || !window_ || x11::window_lost()) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool framed =
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0;
  // A manager's word counts once it has framed the window and answered with a move or resize.
  const bool judged = no_window_manager_ || (framed && settling_.answered);
  // Checked before `judged`, so a window manager that never answers cannot keep the window
  // settling, during which track_window() records nothing.
  if (SDL_GetTicks64() >= settling_.deadline_ms) return finish_settling();
  if (!judged) return;
  if (settling_.refit && framed) {
    // The first window is as large as fits with the frame it really has.
    settling_.refit = false;
    // SDL reports the borders as top, left, bottom, right, while the frame is passed as left, top,
    // right, bottom.
    WindowPlacement fitted = default_placement(settling_.usable, {left, top, right, bottom});
    if (fitted.width != placement_.width || fitted.height != placement_.height || fitted.x != placement_.x ||
        fitted.y != placement_.y) {
      placement_.width = fitted.width;
      placement_.height = fitted.height;
      placement_.x = fitted.x;
      placement_.y = fitted.y;
      SDL_SetWindowSize(window_, placement_.width, placement_.height);
    }
  }
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if (x == placement_.x && y == placement_.y && w == placement_.width && h == placement_.height)
    return finish_settling();
  // Bounds the exchange with a window manager that insists on its own position.
  if (settling_.corrections >= 3) return finish_settling();
  // The first request put the frame where the drawing area belonged, its frame unknown then. SDL
  // allows for a known frame, so asking again usually does; where it still misses, the next
  // request is moved by what it missed by.
  int ask_x = placement_.x, ask_y = placement_.y;
  // Example: x should be 100, the first correction asked for 100 and the window landed at 104. The
  // miss is 4, so the next request is 100 - 4 = 96.
  if (settling_.corrections > 0) {
    ask_x = settling_.asked_x - (x - placement_.x);
    ask_y = settling_.asked_y - (y - placement_.y);
  }
  ++settling_.corrections;
  ask_window_position(ask_x, ask_y);
}

// `active` must be cleared first, because track_window() returns early while it is set. The
// tracking then adopts where the window really ended up, even if that is not where it was asked to
// go.
void Engine::finish_settling() {
  settling_.active = false;
  Log::infof("WINDOW: {}x{} at {},{}", placement_.width, placement_.height, placement_.x, placement_.y);
  track_window();
}

// covering_display_ is set before the window is moved, so the move and resize events that follow
// do not make track_window() overwrite the windowed placement.
void Engine::cover_display(bool on) {
  covering_display_ = on;
  placement_.fullscreen = on;
  if (on) {
    SDL_Rect b{0, 0, 0, 0};
    // SDL_GetWindowDisplayIndex() is negative on failure; the first display is used then.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &b) != 0 || b.w <= 0 || b.h <= 0) return;
    SDL_SetWindowPosition(window_, b.x, b.y);
    SDL_SetWindowSize(window_, b.w, b.h);
    SDL_RaiseWindow(window_);
  } else {
    SDL_SetWindowSize(window_, placement_.width, placement_.height);
    SDL_SetWindowPosition(window_, placement_.x, placement_.y);
  }
}

void Engine::track_window() {
  // A window still settling is where it is asked to be; the one that covers the display keeps
  // the windowed placement it came from.
  if (!window_ || x11::window_lost() || settling_.active) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  placement_.fullscreen = covering_display_ || (flags & SDL_WINDOW_FULLSCREEN) != 0;
  // In these states the window's geometry is not the one to come back to, so placement_ keeps the
  // last ordinary size and position; just the fullscreen flag above is updated.
  if (covering_display_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
  WindowPlacement before = placement_;
  SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
  SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
  if (placement_.x != before.x || placement_.y != before.y || placement_.width != before.width ||
      placement_.height != before.height)
    Log::infof("WINDOW: now {}x{} at {},{}", placement_.width, placement_.height, placement_.x, placement_.y);
}

// Reached from the end of run() and again from the destructor, so a second write is normal. With
// the display lost, track_window() returns early and the last known placement is written.
void Engine::remember_window() {
  if (!window_ || config_.placement_file.empty()) return;
  track_window();
  write_window_placement(config_.placement_file, placement_);
}

// Writes placement_ as last tracked, without querying the window, whose display is gone. The quit
// broadcast comes before the clear, while the world still holds its objects to receive it.
void Engine::shut_down_without_display() {
  if (!config_.placement_file.empty()) write_window_placement(config_.placement_file, placement_);
  world_.broadcast_application_quit();
  world_.clear();
}

// Before start() has made a renderer a 1280x720 size is reported, so callers always have a shape
// to work with.
Vec2 Engine::output_size() const { return renderer_ ? renderer_->output_size() : Vec2{1280, 720}; }

void Engine::tick() {
  Time::begin_tick();
  // Game code reads the screen's shape during the tick (zoom, layout), headless as in the window.
  Vec2 out = output_size();
  // An output smaller than a pixel keeps the previous aspect and avoids dividing by zero.
  if (out.x >= 1 && out.y >= 1) {
    Camera::set_aspect(out.x / out.y);
    ui::Canvas::set_output_size(out);
  }
  if (on_tick_begin) on_tick_begin(Time::frame_count());
  // Must come before this tick's updates move anything: these are the positions that drawing
  // blends from.
  world_.record_previous_positions();
  Input::begin_tick();
  // process_pending() may switch scenes. The comparison spots that, so pointer state from the old
  // scene is reset before this tick's pointer events are dispatched.
  int scene_before = SceneManager::active_scene();
  SceneManager::process_pending();
  if (SceneManager::active_scene() != scene_before) ui::Canvas::reset_pointers();
  AssetStore::instance().step();
  Collider::sync_all();
  world_.run_starts();
  ui::Canvas::dispatch_pointers(Input::pointer_events());
  ui::Navigation::step();
  world_.run_updates();
  world_.routines().step();
  // Synced a second time because updates and routines may have moved things since;
  // dispatch_triggers() then works with this tick's poses.
  Collider::sync_all();
  Physics::dispatch_triggers();
  world_.run_late_updates();
  world_.routines().step_end_of_frame();
  world_.end_tick();
  // With no output device to draw sound from the mixer, the tick moves the audio on itself. It
  // uses unscaled time, so a changed game speed does not alter it.
  if (!audio_.has_device()) audio_.advance(Time::unscaled_delta_time());
  if (on_tick_end) on_tick_end(Time::frame_count());
}

// Shared by render() and screenshot(), so both show the same layers. fold_veil() must come first,
// as it affects the colours of what is drawn after it.
void Engine::draw_frame(Renderer& renderer, float alpha) {
  // A screen-wide dimmer (under a menu over the paused room) is mixed into the colours of what
  // lies beneath it instead of filling the screen a second time, blended.
  ui::Canvas::fold_veil(renderer);
  scene_renderer_.draw(renderer, world_, alpha);
  // Enemy shots and the like lie over the HUD, under the screens that stop play.
  ui::Canvas::draw_all(
      renderer, SceneRenderer::kOverCanvasesBelow,
      [](void* scene, Renderer& r) { static_cast<SceneRenderer*>(scene)->draw_over_interface(r); }, &scene_renderer_);
  if (draw_overlay) draw_overlay(renderer);
  renderer.end_frame();
}

// An alpha of 0 shows the positions before the last tick, 1 those after it.
void Engine::render(float alpha) {
  if (!renderer_ || config_.headless || x11::window_lost()) return;
  draw_frame(*renderer_, alpha);
}

// In a window run the frame is drawn with the window's own renderer. Headless, or once the window
// is lost, a temporary off-screen renderer is made that lives until this call returns.
bool Engine::screenshot(const std::string& path) {
  std::unique_ptr<SdlRenderer> offscreen;
  SdlRenderer* target = nullptr;
  if (!config_.headless && !x11::window_lost()) target = dynamic_cast<SdlRenderer*>(renderer_.get());
  if (!target) {
    Vec2 size = config_.headless
                    ? Vec2{static_cast<float>(config_.offscreen_width), static_cast<float>(config_.offscreen_height)}
                    : output_size();
    offscreen = SdlRenderer::create_offscreen(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!offscreen) {
      Log::error("SCREENSHOT: Could not create an off-screen renderer");
      return false;
    }
    target = offscreen.get();
  }
  // Has to be on before the frame is drawn, since capture() reads back the frame that was kept.
  target->set_keep_last_frame(true);
  draw_frame(*target, 1);
  Image image;
  // The result is held until keeping is switched off again, so a failed capture does not leave it
  // on.
  const bool captured = target->capture(image);
  // Kept frames cost a read-back every frame; a run that takes pictures now and then goes on without.
  target->set_keep_last_frame(false);
  if (!captured) {
    Log::error("SCREENSHOT: Could not read the frame back");
    return false;
  }
  if (!write_png(image, path)) return false;
  Log::infof("SCREENSHOT: [{}] {}x{} written", path, image.width, image.height);
  return true;
}

// Expects tightly packed rows of four bytes per pixel: a 32 pixel wide icon has a pitch of 128
// bytes.
void Engine::set_window_icon(const Image& icon) {
  if (!window_ || !icon.valid()) return;
  // SDL copies the pixels, so the surface may borrow them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::warningf("WINDOW: no icon for the window: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  // Frees just the surface; the pixels still belong to `icon`.
  SDL_FreeSurface(surface);
}

void Engine::toggle_fullscreen() {
  if (!window_) return;
  if (no_window_manager_) {
    // SDL would only believe it fullscreen and draw the display's size into the window as it is.
    track_window();
    cover_display(!covering_display_);
    return;
  }
  // The mask contains the plain SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen counts as
  // on.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  placement_.fullscreen = !full;
}

bool Engine::is_fullscreen() const {
  if (!window_) return placement_.fullscreen;
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Engine::open_url(const std::string& url) {
  if (config_.headless || !sdl_video_) {
    Log::infof("ENGINE: [{}] Not opened (no window)", url);
    return false;
  }
  // Success means the request was handed to the desktop, not that a page was shown.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::errorf("ENGINE: [{}] Could not open: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

// The signal flag is read before the video check, so SIGINT and SIGTERM end headless runs too. All
// waiting events are drained in one call, and the ticks that follow consume what was queued.
void Engine::poll_events() {
  if (g_signal_quit) quit_requested_ = true;
  if (!sdl_video_) return;
  if (x11::window_lost()) {
    quit_requested_ = true;
    return;
  }
  SDL_Event e;
  Vec2 out = output_size();
  // Starts at 1 in case the size cannot be read. A window 1280 points wide with 2560 pixels of
  // output scales by 2, so a click at x = 100 becomes pixel 200.
  int win_w = 1, win_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  // Mouse coordinates come in window points; the renderer may have more pixels (high DPI).
  Vec2 points_to_pixels{out.x / static_cast<float>(std::max(win_w, 1)), out.y / static_cast<float>(std::max(win_h, 1))};
  auto pointer = [&](PointerPhase phase, int id, float x, float y) {
    Input::queue_pointer({phase, id, pixel_to_canvas({x * points_to_pixels.x, y * points_to_pixels.y}, out)});
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_requested_ = true; break;
      case SDL_SYSWMEVENT: x11::note_event(e); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key is one press to Input and a held F11 does not keep
        // flipping fullscreen.
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
        if (auto k = key_from_sdl(e.key.keysym.sym)) Input::queue_key(*k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches. Skipping those keeps a finger from being
        // reported twice, as pointer 0 and under its own id.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer(PointerPhase::Down, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer(PointerPhase::Up, 0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Moves are passed on only while the left button is held; hovering queues nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          pointer(PointerPhase::Move, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
        // Pointer 0 is the mouse, so fingers are numbered from 1: a fingerId of 23 becomes 1 + 3 =
        // 4.
        int id = 1 + static_cast<int>(e.tfinger.fingerId % 10);
        // Finger coordinates run from 0 to 1 across the window, so they scale straight to output
        // pixels: 0.5 of 1280 is 640.
        Input::queue_pointer({phase, id, pixel_to_canvas({e.tfinger.x * out.x, e.tfinger.y * out.y}, out)});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: open_pad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: close_pad(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (auto b = pad_button_from_sdl(e.cbutton.button))
          Input::queue_pad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      // Raw values span -32768 to 32767, so the lowest one divides to slightly below -1 and is
      // clamped.
      case SDL_CONTROLLERAXISMOTION: {
        // SDL's stick y grows downwards; ours grows upwards like the world's.
        float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::queue_pad_axis(PadAxis::LeftX, v);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::queue_pad_axis(PadAxis::LeftY, -v);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key releases that happen while another window has the focus do not arrive here, so
            // held keys would otherwise stay down.
            Input::release_all();
            world_.broadcast_application_focus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: world_.broadcast_application_focus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED: world_.broadcast_application_pause(true); break;
          case SDL_WINDOWEVENT_RESTORED: world_.broadcast_application_pause(false); break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // This is the answer settle_window() waits for. While it is settling, the
            // track_window() call below does nothing.
            settling_.answered = true;
            track_window();
            break;
          default: break;
        }
        break;
      default: break;
    }
  }
  // Done after the whole batch, so a move and a resize that arrive together are judged together.
  settle_window();
}

// An empty should_stop means no such condition. It is asked before each round and, in a window,
// also after each tick, so catching up does not run past the stopping point.
uint64_t Engine::run(const std::function<bool()>& should_stop) {
  uint64_t ticks = 0;
  if (config_.headless) {
    while (!quit_requested_ && !(should_stop && should_stop())) {
      poll_events();
      if (quit_requested_) break;
      // Real time for outside answers, so the tick they arrive at is the same on any machine.
      if (outside_wait_pending()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      tick();
      ++ticks;
    }
  } else {
    const double tick_s = config_.tick_seconds;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double backlog = tick_s;  // run the first tick at once
    while (!quit_requested_ && !(should_stop && should_stop())) {
      poll_events();
      Uint64 now = SDL_GetPerformanceCounter();
      // Example at 1/60 s: 40 ms of backlog runs two ticks and leaves about 6.7 ms, so the frame
      // is drawn at alpha 0.4.
      backlog += static_cast<double>(now - last) / freq;
      last = now;
      int ran = 0;
      while (backlog >= tick_s && ran < config_.max_catch_up_ticks && !quit_requested_) {
        tick();
        ++ticks;
        ++ran;
        backlog -= tick_s;
        if (should_stop && should_stop()) break;
      }
      // Example with a limit of 5: a 200 ms stall runs 5 ticks, about 83 ms, and the remaining 117
      // ms are discarded.
      if (ran == config_.max_catch_up_ticks && backlog >= tick_s) backlog = 0;  // stall: drop the backlog
      // The clamp matters when the inner loop stops early for a quit with more than one tick still
      // owed.
      render(static_cast<float>(std::clamp(backlog / tick_s, 0.0, 1.0)));
      // With no tick due, a short sleep keeps the loop from spinning when drawing does not wait
      // for the display.
      if (ran == 0) SDL_Delay(1);
    }
  }
  remember_window();
  world_.broadcast_application_quit();
  return ticks;
}

}  // namespace engine
