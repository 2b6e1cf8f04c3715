#include "engine/render/sdl_renderer.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/soft_triangles.hpp"

namespace engine {
namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }
bool finite(const Rect& r) { return finite(r.min) && finite(r.max); }
bool finite(Color c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }
bool finite(std::span<const Vec2> points) {
  for (Vec2 p : points)
    if (!finite(p)) return false;
  return true;
}

uint8_t to_byte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.f));
}

SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

float align_factor(TextAlign a) { return a == TextAlign::Center ? 0.5f : (a == TextAlign::End ? 1.f : 0.f); }

// Whole pixels for the font; zero when nothing should be drawn.
int font_pixels(float pixel_size) {
  if (!(pixel_size >= 0.5f) || !finite(pixel_size)) return 0;
  return std::clamp(static_cast<int>(std::lround(pixel_size)), 1, TextCache::kMaxPixelSize);
}

size_t line_count(std::string_view text) { return 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Calls f(line) for every "\n"-separated line.
template <class F>
void for_each_line(std::string_view text, F&& f) {
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), text_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  vertices_.reserve(1024);
}

SdlRenderer::~SdlRenderer() {
  text_.drop_textures();
  // The text cache still holds fonts, which outlive the renderer safely.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::create_for_window(SDL_Window* window, bool accelerated, bool vsync) {
  if (!window) {
    Log::error("RENDER: no window to draw on");
    return nullptr;
  }
  Uint32 vsync_flag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = nullptr;
  if (accelerated) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync_flag);
    if (!r) Log::warningf("RENDER: no accelerated renderer ({}), falling back to software", SDL_GetError());
  }
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync_flag);
  if (!r) {
    Log::errorf("RENDER: cannot create a renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) Log::infof("RENDER: using the {} renderer", info.name);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::create_offscreen(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::errorf("RENDER: invalid off-screen size {}x{}", width, height);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::errorf("RENDER: cannot create a {}x{} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    Log::errorf("RENDER: cannot create the software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

void SdlRenderer::set_vsync(bool on) {
  if (!surface_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
    Log::warningf("RENDER: cannot switch vsync {}: {}", on ? "on" : "off", SDL_GetError());
}

Vec2 SdlRenderer::output_size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::begin_frame(Color clear) {
  clip_depth_ = 0;
  clip_overflow_ = 0;
  clip_empty_ = false;
  clip_rect_ = kNoClip;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_Color c = to_sdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::end_frame() {
  if ((clip_depth_ != 0 || clip_overflow_ != 0) && !warned_clip_) {
    Log::warning("RENDER: a frame ended with clip rectangles still pushed");
    warned_clip_ = true;
  }
  if (surface_) {
    SDL_RenderFlush(renderer_);
    return;
  }
  have_last_frame_ = keep_last_frame_ && read_pixels(last_frame_);
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::read_pixels(Image& out) {
  Vec2 size = output_size();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
    Log::error("RENDER: nothing to capture, the output has no size");
    return false;
  }
  if (out.width != w || out.height != h || !out.valid()) out.resize(w, h);
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
    Log::errorf("RENDER: cannot read the frame's pixels: {}", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderer::capture(Image& out) {
  if (!surface_ && keep_last_frame_) {
    if (!have_last_frame_) {
      Log::error("RENDER: no kept frame to capture yet");
      return false;
    }
    out = last_frame_;
    return true;
  }
  return read_pixels(out);
}

bool SdlRenderer::drawable(Color color, bool numbers_ok) {
  if (!numbers_ok || !finite(color)) {
    if (!warned_bad_numbers_) {
      Log::warning("RENDER: skipped a draw call with non-finite numbers");
      warned_bad_numbers_ = true;
    }
    return false;
  }
  return color.a > 0 && !clip_empty_;
}

void SdlRenderer::submit(const std::vector<Vec2>& triangles, Color color) {
  if (triangles.empty()) return;
  SDL_Color c = to_sdl(color);
  vertices_.clear();
  for (Vec2 p : triangles) vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
  geometry(vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlRenderer::geometry(const SDL_Vertex* vertices, int vertex_count, const int* indices, int index_count) {
  if (!surface_) {
    SDL_RenderGeometry(renderer_, nullptr, vertices, vertex_count, indices, index_count);
    return;
  }
  // Earlier text and clears are still queued inside SDL; they land first.
  SDL_RenderFlush(renderer_);
  fill_triangles(surface_, clip_rect_, vertices, vertex_count, indices, index_count);
}

void SdlRenderer::fill_rect(const Rect& rect, Color color, float corner_radius, float rotation_deg) {
  if (!drawable(color, finite(rect) && finite(corner_radius) && finite(rotation_deg))) return;
  submit(shapes_.rect(rect, corner_radius, rotation_deg), color);
}

void SdlRenderer::outline_rect(const Rect& rect, Color color, float thickness, float corner_radius,
                               float rotation_deg) {
  if (!drawable(color, finite(rect) && finite(thickness) && finite(corner_radius) && finite(rotation_deg))) return;
  submit(shapes_.rect_outline(rect, std::max(thickness, 1.f), corner_radius, rotation_deg), color);
}

void SdlRenderer::fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg) {
  if (!drawable(color, finite(center) && finite(radii) && finite(rotation_deg))) return;
  submit(shapes_.ellipse(center, radii, rotation_deg), color);
}

void SdlRenderer::outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg) {
  if (!drawable(color, finite(center) && finite(radii) && finite(thickness) && finite(rotation_deg))) return;
  submit(shapes_.ellipse_outline(center, radii, std::max(thickness, 1.f), rotation_deg), color);
}

void SdlRenderer::fill_polygon(std::span<const Vec2> points, Color color) {
  if (!drawable(color, finite(points))) return;
  submit(shapes_.polygon(points), color);
}

void SdlRenderer::draw_line(Vec2 a, Vec2 b, Color color, float thickness) {
  const Vec2 points[2] = {a, b};
  draw_polyline(points, color, thickness, false);
}

void SdlRenderer::draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed) {
  if (!drawable(color, finite(points) && finite(thickness))) return;
  submit(shapes_.polyline(points, thickness, closed), color);
}

void SdlRenderer::fill_capsule(Vec2 a, Vec2 b, float radius, Color color) {
  if (!drawable(color, finite(a) && finite(b) && finite(radius))) return;
  submit(shapes_.capsule(a, b, radius), color);
}

void SdlRenderer::fill_vertical_gradient(const Rect& rect, Color top, Color bottom) {
  if (!drawable(top.a > 0 ? top : bottom, finite(rect) && finite(top) && finite(bottom))) return;
  SDL_Color t = to_sdl(top), b = to_sdl(bottom);
  float x0 = std::min(rect.min.x, rect.max.x), x1 = std::max(rect.min.x, rect.max.x);
  float y0 = rect.min.y, y1 = rect.max.y;
  const SDL_Vertex quad[4] = {
      {{x0, y0}, t, {0, 0}}, {{x1, y0}, t, {0, 0}}, {{x1, y1}, b, {0, 0}}, {{x0, y1}, b, {0, 0}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  geometry(quad, 4, indices, 6);
}

void SdlRenderer::push_clip(const Rect& rect) {
  if (clip_depth_ == kMaxClipDepth || !finite(rect)) {
    if (!warned_clip_) {
      Log::warning("RENDER: clip stack overflow or bad clip rectangle; ignoring the clip");
      warned_clip_ = true;
    }
    ++clip_overflow_;
    return;
  }
  Rect r{{std::min(rect.min.x, rect.max.x), std::min(rect.min.y, rect.max.y)},
         {std::max(rect.min.x, rect.max.x), std::max(rect.min.y, rect.max.y)}};
  if (clip_depth_ > 0) {
    const Rect& outer = clips_[clip_depth_ - 1];
    r = {{std::max(r.min.x, outer.min.x), std::max(r.min.y, outer.min.y)},
         {std::min(r.max.x, outer.max.x), std::min(r.max.y, outer.max.y)}};
  }
  clips_[clip_depth_++] = r;
  apply_clip();
}

void SdlRenderer::pop_clip() {
  if (clip_overflow_ > 0) {
    --clip_overflow_;
    return;
  }
  if (clip_depth_ == 0) {
    if (!warned_clip_) {
      Log::warning("RENDER: pop_clip without a matching push_clip");
      warned_clip_ = true;
    }
    return;
  }
  --clip_depth_;
  apply_clip();
}

void SdlRenderer::apply_clip() {
  clip_empty_ = false;
  if (clip_depth_ == 0) {
    clip_rect_ = kNoClip;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Whole pixels whose centres lie inside the float rectangle.
  const Rect& r = clips_[clip_depth_ - 1];
  Vec2 out = output_size();
  float x0 = std::clamp(std::round(r.min.x), 0.f, out.x), y0 = std::clamp(std::round(r.min.y), 0.f, out.y);
  float x1 = std::clamp(std::round(r.max.x), 0.f, out.x), y1 = std::clamp(std::round(r.max.y), 0.f, out.y);
  if (x1 <= x0 || y1 <= y0) {
    // SDL treats an empty clip rectangle inconsistently across back ends; skip drawing instead.
    clip_empty_ = true;
    return;
  }
  SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  clip_rect_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip);
}

float SdlRenderer::line_height(float pixel_size, bool bold) {
  int px = font_pixels(pixel_size);
  if (px == 0) return 0;
  if (!text_.fonts_ok()) return approximate_line_height(pixel_size);
  return static_cast<float>(text_.line_skip(px, bold));
}

Vec2 SdlRenderer::measure_text(std::string_view utf8, float pixel_size, bool bold) {
  int px = font_pixels(pixel_size);
  if (px == 0) return {};
  if (!text_.fonts_ok()) return approximate_text_size(utf8, pixel_size);
  float widest = 0;
  for_each_line(utf8, [&](std::string_view line) {
    widest = std::max(widest, static_cast<float>(text_.line(line, px, bold, false).width));
  });
  return {widest, static_cast<float>(text_.line_skip(px, bold)) * static_cast<float>(line_count(utf8))};
}

void SdlRenderer::draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h, TextAlign v,
                            bool bold) {
  if (!drawable(color, finite(pos) && finite(pixel_size))) return;
  int px = font_pixels(pixel_size);
  if (px == 0 || utf8.empty() || !text_.fonts_ok()) return;
  float skip = static_cast<float>(text_.line_skip(px, bold));
  float y = pos.y - align_factor(v) * skip * static_cast<float>(line_count(utf8));
  SDL_Color c = to_sdl(color);
  for_each_line(utf8, [&](std::string_view line) {
    const TextCache::Line& l = text_.line(line, px, bold, true);
    if (l.texture) {
      float x = pos.x - align_factor(h) * static_cast<float>(l.width);
      // Whole-pixel placement keeps glyphs crisp on filtering back ends.
      SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(l.texture_width),
                    static_cast<float>(l.texture_height)};
      SDL_SetTextureColorMod(l.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(l.texture, c.a);
      SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
    }
    y += skip;
  });
}

}  // namespace engine
