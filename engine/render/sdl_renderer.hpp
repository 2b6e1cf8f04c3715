#pragma once
// The SDL2 back end of Renderer. Shapes are triangle lists, text is SDL2_ttf lines cached as
// textures (text_cache.hpp). Two modes:
// - on a window (accelerated with a software fallback, optional vsync), presented by end_frame;
//   shapes go through SDL_RenderGeometry;
// - off screen into an owned surface through the software renderer, which needs no display or
//   SDL_Init at all (headless screenshots, tests); shapes are filled into the surface directly
//   (soft_triangles.hpp), since SDL's software triangles allocate on every call.
// capture() reads the last finished frame off screen. In a window the back buffer is gone after
// presenting, so call set_keep_last_frame(true) first and end_frame copies each frame before it
// presents it.
//
// On a software rasteriser a frame costs the pixels it fills, so shapes are gathered into one
// vertex buffer and handed to SDL in as few calls as the call order allows: a run of opaque shapes
// goes out without blending, a run of translucent ones with it, and text or a clip change ends a run.
#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shape_builder.hpp"
#include "engine/render/text_cache.hpp"

namespace engine {

class SdlRenderer final : public Renderer {
 public:
  static constexpr size_t kMaxClipDepth = 32;

  // Null (and a logged error) when SDL cannot make a renderer for the window.
  static std::unique_ptr<SdlRenderer> create_for_window(SDL_Window* window, bool accelerated = true, bool vsync = true);
  static std::unique_ptr<SdlRenderer> create_offscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool offscreen() const { return surface_ != nullptr; }
  SDL_Renderer* sdl_renderer() const { return renderer_; }
  void set_vsync(bool on);
  void set_keep_last_frame(bool keep) { keep_last_frame_ = keep; }
  // Reads the last finished frame (or, in a window without a kept frame, the current back
  // buffer) as RGBA8. False and logged on failure.
  bool capture(Image& out);
  // After SDL reports a lost device or lost targets.
  void drop_text_textures() {
    flush_all();  // no waiting line may outlive its texture
    text_.drop_textures();
  }
  const TextCache& text_cache() const { return text_; }

  // What the frames drew since the last reset, for benchmarks and tests. Pixels are the on-screen
  // (clipped to the output) area of every triangle and text copy, so pixels / output area is the
  // overdraw. Counting pixels costs a little, so it is off unless asked for.
  struct Stats {
    uint64_t frames = 0;
    uint64_t geometry_calls = 0;  // SDL_RenderGeometry
    uint64_t copies = 0;          // SDL_RenderCopy (text)
    uint64_t triangles = 0;
    double pixels = 0;
    double blended_pixels = 0;
    // Rasteriser tiles (64x64 pixels) that a triangle's edge crosses: a tiled software
    // rasteriser pays for each of them, while a tile a triangle covers whole costs its pixels
    // only. Long thin shapes cross many.
    uint64_t edge_tiles = 0;
    double counting_seconds = 0;  // spent counting, which a timed frame leaves out
  };
  void set_counting(bool on) { counting_ = on; }
  const Stats& stats() const { return stats_; }
  void reset_stats() { stats_ = {}; }

  void begin_frame(Color clear) override;
  void end_frame() override;
  Vec2 output_size() const override;
  void fill_rect(const Rect& rect, Color color, float corner_radius = 0, float rotation_deg = 0) override;
  void outline_rect(const Rect& rect, Color color, float thickness, float corner_radius = 0,
                    float rotation_deg = 0) override;
  void fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg = 0,
                    Roundness curve = Roundness::Sharp) override;
  void outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg = 0,
                       Roundness curve = Roundness::Sharp) override;
  void fill_polygon(std::span<const Vec2> points, Color color) override;
  void draw_line(Vec2 a, Vec2 b, Color color, float thickness) override;
  void draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed = false) override;
  void fill_capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve = Roundness::Sharp) override;
  void fill_vertical_gradient(const Rect& rect, Color top, Color bottom) override;
  void fill_glow(Vec2 center, float radius, Color color) override;
  void set_haze(const Haze& haze) override;
  void clear_haze() override { hazy_ = false; }
  bool begin_veil(Color color) override;
  void end_veil() override;
  void push_clip(const Rect& rect) override;
  void pop_clip() override;
  void draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h = TextAlign::Left,
                 TextAlign v = TextAlign::Top, TextFace face = {}) override;
  Vec2 measure_text(std::string_view utf8, float pixel_size, TextFace face = {}) override;

 protected:
  float line_height(float pixel_size, TextFace face) override;

 private:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
  // False when the call must be skipped (invisible, clipped away, or bad numbers).
  bool drawable(Color color, bool numbers_ok);
  void submit(const std::vector<Vec2>& triangles, Color color);
  void geometry(const SDL_Vertex* vertices, int vertex_count, const int* indices, int index_count);
  void start_run(bool blended);
  // One triangle into the batch, cut at the haze band's edges so each piece can be hazed per corner.
  void push_hazed(const SDL_Vertex (&tri)[3], int edge = 0, bool across_faded_edge = false);
  // How far, in colour levels, leaving a triangle uncut across a faded edge of the haze would
  // stray at most; and what no one sees.
  float uncut_haze_error(const SDL_Vertex (&tri)[3]) const;
  // How far, in pixels, the outline of a curved shape of `color` may stray from the curve.
  static float curve_error(Color color, Roundness curve);
  static constexpr float kUnseenHazeError = 3;
  SDL_Vertex hazed(SDL_Vertex v) const;
  SDL_Color veiled(SDL_Color c) const;
  // The gradient between rows `ya` and `yb` in `strips` quads, colours from at(y).
  template <class ColorAt>
  void gradient_strips(float x0, float x1, float ya, float yb, const ColorAt& at, int strips);
  // Sends the gathered shapes to SDL.
  void flush();
  // Lines of text wait while the shapes after them keep clear of them, so that a screen of small
  // buttons and their captions is a few geometry calls rather than one per button: a shape that
  // would cover a waiting line sends the shapes before it and the lines first. Order only changes
  // between draws that share no pixel.
  struct WaitingCopy {
    SDL_Texture* texture;
    SDL_FRect dst;
    SDL_Color color;
  };
  // Below the text cache's size, so that no waiting line's texture can be evicted before it is sent.
  static constexpr size_t kMaxWaitingCopies = 64;
  void wait_copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color color);
  // Before a shape inside `min`..`max` joins the batch.
  void clear_waiting_under(SDL_FPoint min, SDL_FPoint max);
  void send_copies();
  // The shapes and then the lines: before anything that is not a shape or a line.
  void flush_all();
  void count_triangles(const SDL_Vertex* v, size_t n, bool blended);
  void count_copy(const SDL_FRect& dst);
  // The on-screen part of the output the clip leaves, for counting.
  SDL_FRect counted_area() const;
  void apply_clip();
  bool read_pixels(Image& out);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned, off-screen mode only
  TextCache text_;
  ShapeBuilder shapes_;
  std::vector<SDL_Vertex> batch_;  // reused from frame to frame
  std::vector<WaitingCopy> waiting_copies_;
  bool batch_blended_ = false;
  SDL_BlendMode sdl_blend_ = SDL_BLENDMODE_BLEND;  // what SDL's draw blend mode is set to
  bool counting_ = false;
  Stats stats_;
  bool hazy_ = false;
  Haze haze_;
  bool veiled_ = false;
  SDL_Color veil_{};  // alpha: how far colours are mixed toward it

  std::array<Rect, kMaxClipDepth> clips_{};
  static constexpr SDL_Rect kNoClip{0, 0, 1 << 30, 1 << 30};
  SDL_Rect clip_rect_ = kNoClip;  // the clip in force, in whole pixels
  size_t clip_depth_ = 0;
  size_t clip_overflow_ = 0;  // pushes past kMaxClipDepth, popped without effect
  bool clip_empty_ = false;
  bool keep_last_frame_ = false;
  bool have_last_frame_ = false;
  Image last_frame_;
  bool warned_bad_numbers_ = false;
  bool warned_clip_ = false;
};

}  // namespace engine
