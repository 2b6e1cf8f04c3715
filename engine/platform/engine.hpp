#pragma once
// The frame loop. The game advances in fixed ticks (1/60 s unless set otherwise); a tick is the
// "frame" of every game rule, and input is sampled per tick, so behaviour is identical at any
// display refresh rate and between the window and headless runs. The window draws at the
// display's own rate and interpolates drawn positions between the last two ticks; after a long
// stall it runs at most `max_catch_up_ticks` ticks and drops the rest of the backlog rather than
// spiralling.
//
// One tick, in order:
//   clocks → input → pending scene load → asset loads → collider poses → starts → UI pointers
//   (ui::Canvas) → key focus (ui::Navigation) → update → routines → collider poses → triggers → late_update →
//   end-of-frame routines → destroys
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/window_placement.hpp"
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/view/scene_renderer.hpp"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

struct EngineConfig {
  bool headless = false;
  float tick_seconds = 1.f / 60.f;
  // The window's drawing area when `window_size_given`; otherwise the window opens as it was last
  // left (`placement_file`) or, the first time, at the largest 16:9 size that fits the display.
  int window_width = 1280;
  int window_height = 720;
  bool window_size_given = false;
  bool fullscreen = false;  // forces fullscreen; without it the remembered state holds
  // Where the window's size, position and fullscreen state are kept between runs (empty: not kept).
  std::string placement_file;
  std::string title = "Vorlash";
  int max_catch_up_ticks = 5;
  // Size of off-screen frames (headless screenshots).
  int offscreen_width = 1280;
  int offscreen_height = 720;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  // Opens the window and the audio device (not in headless mode). False with a logged reason.
  bool start();

  // Runs ticks until `should_stop` says so, the window closes or a quit is requested; in headless
  // mode as fast as possible, in the window paced by the clock. Returns the ticks run.
  uint64_t run(const std::function<bool()>& should_stop);
  // One fixed tick.
  void tick();
  // Draws the current state into the window (or nothing headless).
  void render(float alpha = 1);
  // Renders the current state off screen and writes it as PNG.
  bool screenshot(const std::string& path);

  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  void toggle_fullscreen();
  bool is_fullscreen() const;
  // Opens a web page in the desktop's browser (headless: only logs it); false when it could not.
  bool open_url(const std::string& url);
  // The picture the window manager and task bar show for the window; nothing headless.
  void set_window_icon(const Image& icon);
  // The window as it would be remembered now (its drawing area while not fullscreen).
  const WindowPlacement& window_placement() const { return placement_; }

  // Called at the start of every tick, before input is sampled (scripted input feeds here).
  std::function<void(uint64_t frame)> on_tick_begin;
  // Called at the end of every tick.
  std::function<void(uint64_t frame)> on_tick_end;
  // Draws on top of the world and the UI canvases (developer overlays).
  std::function<void(Renderer&)> draw_overlay;

  const EngineConfig& config() const { return config_; }
  World& world() { return world_; }
  PhysicsWorld& physics() { return physics_; }
  Mixer& mixer() { return mixer_; }
  // False headless and when no output device opened: nothing the mixer makes is heard.
  bool has_audio_output() const { return audio_.has_device(); }
  Renderer* renderer() { return renderer_.get(); }
  SceneRenderer& scene_renderer() { return scene_renderer_; }
  bool headless() const { return config_.headless; }
  Vec2 output_size() const;

 private:
  void poll_events();
  void open_pad(int device_index);
  void close_pad(int instance_id);
  void draw_frame(Renderer& renderer, float alpha);
  bool open_window();
  // Asks again until the window manager has put the new window's drawing area where it belongs.
  void settle_window();
  void finish_settling();
  void ask_window_position(int x, int y);
  // Fullscreen where no window manager makes it: the window covers its display itself.
  void cover_display(bool on);
  void track_window();
  void remember_window();
  // The display connection is gone: run the quit hooks and the destroys (the game saves there).
  void shut_down_without_display();

  EngineConfig config_;
  World world_;
  PhysicsWorld physics_;
  Mixer mixer_;
  AudioDevice audio_;
  SceneRenderer scene_renderer_;
  std::unique_ptr<Renderer> renderer_;
  SDL_Window* window_ = nullptr;
  bool sdl_video_ = false;
  bool sdl_pads_ = false;
  // Open game controllers; every one feeds the same input state.
  std::vector<_SDL_GameController*> pads_;
  bool quit_requested_ = false;
  WindowPlacement placement_;
  // A new window until its drawing area stands where it should. A window manager may place the
  // frame where the drawing area was asked to go, and its frame is known only once it framed the
  // window: until then the remembered spot would drift by the title bar at every start.
  struct Settling {
    bool active = false;
    bool refit = false;     // the first window: fitted again to the usable area with its real frame
    bool answered = false;  // the window moved or changed size since the last request
    int asked_x = 0, asked_y = 0;
    int corrections = 0;
    uint64_t deadline_ms = 0;
    PixelRect usable;
  };
  Settling settling_;
  bool no_window_manager_ = false;
  bool covering_display_ = false;
};

}  // namespace engine
