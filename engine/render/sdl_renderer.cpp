/*
 * Turns drawing calls into coloured triangles and text copies, for a window through SDL or for an
 * off-screen surface through fill_triangles. A shape call passes drawable, gets its triangles from
 * shapes_, takes its haze on the way into batch_ and waits there until flush sends it. Lines of
 * text wait apart in waiting_copies_, and flush_all sends them after the triangles. To keep
 * painting order, a shape that would touch a waiting copy first forces everything out. Clip and
 * veil act on triangles only when these are sent, so changing either flushes first, while haze can
 * change freely between calls.
 */
#include "engine/render/sdl_renderer.hpp"

#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/soft_triangles.hpp"

namespace engine {
namespace {

// The depth and stencil bits of the current GL context's window; false without a context or where
// the context does not answer (a core profile leaves the values untouched).
bool gl_buffer_bits(int& depth, int& stencil) {
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetIntegerv = void (*)(unsigned, int*);
  // Looked up at run time, so this code needs no link to a GL library; back ends without a GL
  // context have already left above.
  auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  if (!get) return false;
  constexpr unsigned kDepthBits = 0x0D56, kStencilBits = 0x0D57;
  // -1 marks a value the driver never wrote, which the return line tells apart from a true answer
  // of 0 bits.
  depth = stencil = -1;
  get(kDepthBits, &depth);
  get(kStencilBits, &stencil);
  return depth >= 0 && stencil >= 0;
}

bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }
bool finite(const Rect& r) { return finite(r.min) && finite(r.max); }
bool finite(Color c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }
// An empty list passes; submit then drops the call if no triangles come of it.
bool finite(std::span<const Vec2> points) {
  for (Vec2 p : points)
    if (!finite(p)) return false;
  return true;
}

// Rounds to the nearest step, so 0.5 gives 128. An alpha of 0.999 already becomes 255 and is drawn
// as opaque, since callers choose blending by the byte and not by the float.
uint8_t to_byte(float v) {
  // Written as a negation so that NaN also lands on 0.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.f));
}

SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

// The share of a text's width or height that is taken off its position: none for a start, half for
// a centre, all for an end.
float align_factor(TextAlign a) { return a == TextAlign::Center ? 0.5f : (a == TextAlign::End ? 1.f : 0.f); }

// Whole pixels for the font; zero when nothing should be drawn.
int font_pixels(float pixel_size) {
  // The negated test catches NaN and finite catches infinity, either of which would make the cast
  // below meaningless. A size of 0.5 is the smallest that still rounds to one pixel.
  if (!(pixel_size >= 0.5f) || !finite(pixel_size)) return 0;
  return std::clamp(static_cast<int>(std::lround(pixel_size)), 1, TextCache::kMaxPixelSize);
}

// Area of the part of triangle abc inside [0, w] x [0, h] (a polygon clipped edge by edge).
double clipped_area(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, float w, float h) {
  // Each of the four cuts adds at most one corner to a convex polygon, so a triangle ends with at
  // most 3 + 4 = 7 and nine slots are enough.
  std::array<SDL_FPoint, 9> poly{a, b, c}, next{};
  size_t n = 3;
  auto clip = [&](auto inside, auto cross) {
    size_t m = 0;
    // One step writes up to two points, hence the check for two free slots.
    for (size_t i = 0; i < n && m + 2 <= next.size(); ++i) {
      SDL_FPoint p = poly[i], q = poly[(i + 1) % n];
      bool pin = inside(p), qin = inside(q);
      if (pin) next[m++] = p;
      // A crossing is computed only when p and q lie on different sides, which keeps the divisors
      // in at_x and at_y from being zero.
      if (pin != qin) next[m++] = cross(p, q);
    }
    poly = next;
    n = m;
  };
  auto at_x = [](float x) {
    return [x](SDL_FPoint p, SDL_FPoint q) {
      float t = (x - p.x) / (q.x - p.x);
      return SDL_FPoint{x, p.y + (q.y - p.y) * t};
    };
  };
  auto at_y = [](float y) {
    return [y](SDL_FPoint p, SDL_FPoint q) {
      float t = (y - p.y) / (q.y - p.y);
      return SDL_FPoint{p.x + (q.x - p.x) * t, y};
    };
  };
  clip([](SDL_FPoint p) { return p.x >= 0; }, at_x(0));
  clip([w](SDL_FPoint p) { return p.x <= w; }, at_x(w));
  clip([](SDL_FPoint p) { return p.y >= 0; }, at_y(0));
  clip([h](SDL_FPoint p) { return p.y <= h; }, at_y(h));
  // Shoelace sum, in double because large products nearly cancel. Triangle (0,0), (20,0), (0,20)
  // in a 10 x 10 area is cut to the full square: the sum is 200 and the result 100, against 200
  // for the whole triangle. A polygon clipped away entirely gives 0.
  double twice = 0;
  for (size_t i = 0; i < n; ++i) {
    SDL_FPoint p = poly[i], q = poly[(i + 1) % n];
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return std::abs(twice) * 0.5;
}

// The 64x64 output tiles that the part of triangle abc inside `area` touches without covering whole.
uint64_t edge_tiles(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_FRect& area) {
  constexpr float kTile = 64;
  // The triangle's bounding box cut to the area. It limits the loops below to tiles that can
  // overlap at all, which leaves only the triangle's own edges to test.
  float x0 = std::max(area.x, std::min({a.x, b.x, c.x})), x1 = std::min(area.x + area.w, std::max({a.x, b.x, c.x}));
  float y0 = std::max(area.y, std::min({a.y, b.y, c.y})), y1 = std::min(area.y + area.h, std::max({a.y, b.y, c.y}));
  if (!(x1 > x0 && y1 > y0)) return 0;
  // Edge functions signed so that the inside is positive whichever way the triangle winds.
  float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // A triangle without area has no inside, so its edge functions could not be signed.
  if (turn == 0) return 0;
  float sign = turn > 0 ? 1.f : -1.f;
  const SDL_FPoint from[3] = {a, b, c}, to[3] = {b, c, a};
  auto side = [&](int e, float x, float y) {
    return sign * ((to[e].x - from[e].x) * (y - from[e].y) - (to[e].y - from[e].y) * (x - from[e].x));
  };
  uint64_t count = 0;
  // Tiles are aligned to the output's origin and not to the area's, so the loops start at the
  // multiple of 64 at or before the box.
  for (float ty = std::floor(y0 / kTile) * kTile; ty < y1; ty += kTile)
    for (float tx = std::floor(x0 / kTile) * kTile; tx < x1; tx += kTile) {
      // The tile as far as it lies inside the area.
      float l = std::max(tx, area.x), r = std::min(tx + kTile, area.x + area.w);
      float t = std::max(ty, area.y), btm = std::min(ty + kTile, area.y + area.h);
      // A tile the edge only touches at a corner or along a side is not entered.
      bool outside = false, whole = true;
      // A tile is outside if one edge has none of its corners strictly inside, and whole if every
      // edge has all four inside or on it. For (0,0), (128,0), (0,128) in a 128 x 128 area, the
      // tile at the origin is whole, the one at (64,64) only touches the slope and is outside, and
      // the other two are counted: the result is 2.
      for (int e = 0; e < 3; ++e) {
        int strictly_in = 0, in = 0;
        for (float cy : {t, btm})
          for (float cx : {l, r}) {
            float d = side(e, cx, cy);
            strictly_in += d > 0;
            in += d >= 0;
          }
        outside = outside || strictly_in == 0;
        whole = whole && in == 4;
      }
      count += !outside && !whole;
    }
  return count;
}

// Agrees with for_each_line: empty text is one line, and a trailing newline adds an empty last
// one. Text height and vertical alignment rely on the two matching.
size_t line_count(std::string_view text) { return 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Calls f(line) for every "\n"-separated line.
template <class F>
void for_each_line(std::string_view text, F&& f) {
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Takes the carriage return off "\r\n" endings, so it is never measured or drawn as a glyph.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

// Takes ownership of both pointers. A null surface marks a window renderer, and many methods below
// choose their path by that.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), text_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  batch_.reserve(8192);
  waiting_copies_.reserve(kMaxWaitingCopies);
  // A waiting copy holds a bare texture pointer from the text cache. draw_text fetches its next
  // line while the list may already be full, so the cache needs room for one more than can wait.
  static_assert(kMaxWaitingCopies < TextCache::kCapacity);
}

SdlRenderer::~SdlRenderer() {
  // Destroying an SDL renderer destroys its textures too, so the cache must let go of them before
  // that.
  text_.drop_textures();
  // The text cache still holds fonts, which outlive the renderer safely.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // Last, because the software renderer draws into this surface for as long as it exists.
  if (surface_) SDL_FreeSurface(surface_);
}

// Returns null, with the reason logged, if there is no window or even the software renderer cannot
// be made. On success the result owns the SDL renderer but not the window.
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
  // Reached both as the fallback and when no acceleration was asked for.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync_flag);
  if (!r) {
    Log::errorf("RENDER: cannot create a renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  // Only for the log: a failed query here does not fail the creation.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) {
    int depth = 0, stencil = 0;
    if (gl_buffer_bits(depth, stencil))
      Log::infof("RENDER: using the {} renderer, {} depth and {} stencil bits", info.name, depth, stencil);
    else
      Log::infof("RENDER: using the {} renderer", info.name);
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

// Draws into memory with no window. Sizes outside 1 to 16384 on either side are refused before
// anything is allocated.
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
    // No SdlRenderer owns the surface yet, so it has to be freed by hand here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

// Does nothing off-screen, where no frame is ever presented. A refusal by SDL is logged and
// drawing goes on as before.
void SdlRenderer::set_vsync(bool on) {
  if (!surface_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
    Log::warningf("RENDER: cannot switch vsync {}: {}", on ? "on" : "off", SDL_GetError());
}

Vec2 SdlRenderer::output_size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Resets what must not leak from one frame into the next: unsent draws, haze and the clip stack.
// The veil is left as it is, so one begun before this call also covers the clear colour.
void SdlRenderer::begin_frame(Color clear) {
  batch_.clear();
  waiting_copies_.clear();
  hazy_ = false;
  if (counting_) ++stats_.frames;
  clip_depth_ = 0;
  clip_overflow_ = 0;
  clip_empty_ = false;
  clip_rect_ = kNoClip;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Taken afresh each frame, so a resized window is noticed here.
  shapes_.set_bounds({{0, 0}, output_size()});
  // flush compares against this remembered mode to save calls, so it has to be set together with
  // SDL's own.
  sdl_blend_ = SDL_BLENDMODE_BLEND;
  SDL_SetRenderDrawBlendMode(renderer_, sdl_blend_);
  SDL_Color c = to_sdl(clear);
  if (veiled_) c = veiled(c);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Tints everything drawn until end_veil or end_frame as if a layer of this colour lay over it. A
// non-finite colour is refused and leaves the current veil as it was.
bool SdlRenderer::begin_veil(Color color) {
  if (!finite(color)) return false;
  // flush applies the veil in force at that moment, so earlier shapes must leave before it
  // changes.
  flush_all();
  veil_ = to_sdl(color);
  // A colour whose alpha rounds to 0 would change nothing, so the veil is simply off, though the
  // call still succeeds.
  veiled_ = veil_.a > 0;
  return true;
}

void SdlRenderer::end_veil() {
  flush_all();
  veiled_ = false;
}

SDL_Color SdlRenderer::veiled(SDL_Color c) const {
  // What a layer of veil_ blended over c gives, rounded as the blender would.
  int k = veil_.a;
  // The 127 rounds the integer division to nearest. A black veil of alpha 128 over a channel of
  // 200 gives (200 * 127 + 127) / 255 = 100.
  auto mix = [k](int a, int b) { return static_cast<Uint8>((a * (255 - k) + b * k + 127) / 255); };
  return {mix(c.r, veil_.r), mix(c.g, veil_.g), mix(c.b, veil_.b), c.a};
}

// Sends what is still gathered and finishes the frame. Clips left pushed are reported once per
// renderer and cleared by the next begin_frame.
void SdlRenderer::end_frame() {
  flush_all();
  if ((clip_depth_ != 0 || clip_overflow_ != 0) && !warned_clip_) {
    Log::warning("RENDER: a frame ended with clip rectangles still pushed");
    warned_clip_ = true;
  }
  // Only after the flush above, which still needs the veil for the last shapes.
  veiled_ = false;
  if (surface_) {
    // Nothing to present off-screen, but SDL's queued commands must reach the surface before
    // anyone looks at it.
    SDL_RenderFlush(renderer_);
    return;
  }
  // Must come before the present, after which the back buffer's contents are undefined. A failed
  // read also clears the flag, so capture does not hand out an older frame as the latest.
  have_last_frame_ = keep_last_frame_ && read_pixels(last_frame_);
  SDL_RenderPresent(renderer_);
}

// Copies the current output into `out` as tightly packed RGBA, including draws still waiting in
// the batch. Can be called in the middle of a frame, at the price of splitting the batch.
bool SdlRenderer::read_pixels(Image& out) {
  Vec2 size = output_size();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
    Log::error("RENDER: nothing to capture, the output has no size");
    return false;
  }
  // An image that already has the right size is reused, which spares an allocation per frame while
  // frames are being kept.
  if (out.width != w || out.height != h || !out.valid()) out.resize(w, h);
  flush_all();
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
    Log::errorf("RENDER: cannot read the frame's pixels: {}", SDL_GetError());
    return false;
  }
  return true;
}

// A window renderer that keeps frames answers with the copy made by end_frame, so the result is
// the last finished frame and not one half drawn. Otherwise the output is read as it stands now.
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

// The gate each draw call passes before it touches any state. Non-finite input is warned about
// once per renderer, so a bad value repeated every frame does not flood the log.
bool SdlRenderer::drawable(Color color, bool numbers_ok) {
  if (!numbers_ok || !finite(color)) {
    if (!warned_bad_numbers_) {
      Log::warning("RENDER: skipped a draw call with non-finite numbers");
      warned_bad_numbers_ = true;
    }
    return false;
  }
  // A clear colour or an empty clip is a normal case and skips the call without a warning.
  return color.a > 0 && !clip_empty_;
}

// Must be called before vertices are added, as one batch has one blend mode. Waiting copies can
// stay behind: a batched shape either came before them or does not touch them.
void SdlRenderer::start_run(bool blended) {
  if (blended != batch_blended_ && !batch_.empty()) flush();
  batch_blended_ = blended;
}

// Takes a list of loose triangles, three points each, all in one colour.
void SdlRenderer::submit(const std::vector<Vec2>& triangles, Color color) {
  if (triangles.empty()) return;
  SDL_Color c = to_sdl(color);
  start_run(c.a < 255);
  // The bounding box is only worth computing when there is text it could run into.
  if (!waiting_copies_.empty()) {
    SDL_FPoint lo{triangles[0].x, triangles[0].y}, hi = lo;
    for (Vec2 p : triangles) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    clear_waiting_under(lo, hi);
  }
  if (!hazy_) {
    for (Vec2 p : triangles) batch_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
    return;
  }
  // Under haze each triangle goes separately, since it may be cut into several.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const SDL_Vertex tri[3] = {{{triangles[i].x, triangles[i].y}, c, {0, 0}},
                               {{triangles[i + 1].x, triangles[i + 1].y}, c, {0, 0}},
                               {{triangles[i + 2].x, triangles[i + 2].y}, c, {0, 0}}};
    push_hazed(tri);
  }
}

// Stores the haze for shapes added from now on. No flush is needed, because batched vertices
// already carry their hazed colours. A non-finite value or a band without height turns haze off,
// which also keeps the divisions by bottom - top below from dividing by zero.
void SdlRenderer::set_haze(const Haze& haze) {
  hazy_ = finite(haze.top) && finite(haze.bottom) && finite(haze.color) && finite(haze.amount_top) &&
          finite(haze.amount_bottom) && haze.bottom > haze.top;
  haze_ = haze;
}

SDL_Vertex SdlRenderer::hazed(SDL_Vertex v) const {
  // A triangle left whole can have corners beyond the band; they take the amount at its edge,
  // which is 0 where the haze fades out.
  float y = std::clamp(v.position.y, haze_.top, haze_.bottom);
  float t = (y - haze_.top) / (haze_.bottom - haze_.top);
  // With a band from 100 to 300 and amounts from 0 to 0.8, a corner at 200 gets k = 0.4, which
  // moves a channel of 100 towards 200 up to 140. Alpha is left alone, so haze never changes how
  // much a shape covers.
  float k = std::clamp(haze_.amount_top + (haze_.amount_bottom - haze_.amount_top) * t, 0.f, 1.f);
  SDL_Color h = to_sdl(haze_.color);
  auto mix = [k](Uint8 a, Uint8 b) {
    return static_cast<Uint8>(std::clamp(static_cast<float>(a) + (static_cast<float>(b) - a) * k + 0.5f, 0.f, 255.f));
  };
  v.color = {mix(v.color.r, h.r), mix(v.color.g, h.g), mix(v.color.b, h.b), v.color.a};
  return v;
}

float SdlRenderer::uncut_haze_error(const SDL_Vertex (&tri)[3]) const {
  // Haze mixed into the corners alone is linear across the triangle where the true haze bends at
  // the band's edge; the two differ most on the edge, by at most a quarter of the change in haze
  // over the triangle's height, times how far its colour is from the haze's.
  float lo = std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y});
  float hi = std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y});
  float slope = std::abs(haze_.amount_bottom - haze_.amount_top) / (haze_.bottom - haze_.top);
  SDL_Color h = to_sdl(haze_.color);
  int apart = 0;
  for (const SDL_Vertex& v : tri)
    apart = std::max({apart, std::abs(v.color.r - h.r), std::abs(v.color.g - h.g), std::abs(v.color.b - h.b)});
  // The result is in steps of a colour byte. A haze rising by 0.8 over 200 pixels has a slope of
  // 0.004; a triangle 40 pixels high and 100 steps from the haze colour gives 0.004 * 40 * 0.25 *
  // 100 = 4.
  return slope * (hi - lo) * 0.25f * static_cast<float>(apart);
}

// Recursive: stage 0 cuts at the band's top, stage 1 at its bottom, and stage 2 puts the piece
// into batch_. Each cut makes three pieces, so one triangle ends as at most nine.
void SdlRenderer::push_hazed(const SDL_Vertex (&tri)[3], int edge, bool across_faded_edge) {
  // The haze is linear inside the band and absent outside (it may stop short at an edge), so a
  // triangle that crosses an edge of the band is cut there; each piece then interpolates its
  // corners' hazed colours exactly. Where the haze fades to nothing at an edge, a triangle across
  // it is left whole when the difference would not show.
  if (edge == 2) {
    // Wholly inside or outside the band by now, but for a triangle left whole across a faded
    // edge; the corners on its edges belong to this piece's side.
    float mid = (tri[0].position.y + tri[1].position.y + tri[2].position.y) / 3.f;
    bool inside = mid >= haze_.top && mid <= haze_.bottom;
    // The middle of a triangle left whole may lie beyond the faded edge while a corner reaches
    // into the band, so it still counts as inside. Only a middle beyond an edge where the haze
    // stops short leaves the piece without haze.
    if (across_faded_edge)
      inside = !((mid < haze_.top && haze_.amount_top != 0) || (mid > haze_.bottom && haze_.amount_bottom != 0));
    for (const SDL_Vertex& v : tri) batch_.push_back(inside ? hazed(v) : v);
    return;
  }
  float line = edge == 0 ? haze_.top : haze_.bottom;
  int above = 0, below = 0;
  for (const SDL_Vertex& v : tri) {
    above += v.position.y < line;
    below += v.position.y > line;
  }
  // Corners on the line belong to either side; a triangle that only touches it needs no cut.
  if (above == 0 || below == 0) {
    push_hazed(tri, edge + 1, across_faded_edge);
    return;
  }
  float amount = edge == 0 ? haze_.amount_top : haze_.amount_bottom;
  if (amount == 0 && uncut_haze_error(tri) <= kUnseenHazeError) {
    push_hazed(tri, edge + 1, true);
    return;
  }
  // The lone corner on its side of the line, and the two others.
  int lone = 0;
  // With one corner above the line, that is the lone one; with two above, it is the one not above.
  // A third corner exactly on the line makes the cut fall on itself and yields one piece without
  // area.
  for (int i = 0; i < 3; ++i)
    if ((tri[i].position.y < line) == (above == 1)) lone = i;
  const SDL_Vertex& a = tri[lone];
  const SDL_Vertex& b = tri[(lone + 1) % 3];
  const SDL_Vertex& c = tri[(lone + 2) % 3];
  // The lone corner is strictly on one side and the others are not, so the heights differ and the
  // division is sound. The new point gets exactly `line` as its height, so the next stages see it
  // as lying on the edge.
  auto cut = [line](const SDL_Vertex& p, const SDL_Vertex& q) {
    float t = (line - p.position.y) / (q.position.y - p.position.y);
    auto lerp8 = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return SDL_Vertex{{p.position.x + (q.position.x - p.position.x) * t, line},
                      {lerp8(p.color.r, q.color.r), lerp8(p.color.g, q.color.g), lerp8(p.color.b, q.color.b),
                       lerp8(p.color.a, q.color.a)},
                      {0, 0}};
  };
  SDL_Vertex ab = cut(a, b), ac = cut(a, c);
  // The tip at the lone corner, then the four-sided rest split in two.
  const SDL_Vertex t0[3] = {a, ab, ac}, t1[3] = {ab, b, c}, t2[3] = {ab, c, ac};
  push_hazed(t0, edge + 1, across_faded_edge);
  push_hazed(t1, edge + 1, across_faded_edge);
  push_hazed(t2, edge + 1, across_faded_edge);
}

// Sends the batch alone; copies keep waiting. Where those must land as well, flush_all is the one
// to call.
void SdlRenderer::flush() {
  if (batch_.empty()) return;
  // Opaque colours give the same pixels either way; without blending the rasteriser skips
  // reading what is underneath.
  SDL_BlendMode mode = batch_blended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (mode != sdl_blend_) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    sdl_blend_ = mode;
  }
  // Done here for all triangles at once, whichever call they came from. Text never passes through
  // here and is veiled in draw_text.
  if (veiled_)
    for (SDL_Vertex& v : batch_) v.color = veiled(v.color);
  if (counting_) {
    // Counting is costly, so its own time is kept apart in the stats.
    auto start = std::chrono::steady_clock::now();
    count_triangles(batch_.data(), batch_.size(), batch_blended_);
    stats_.counting_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  geometry(batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

void SdlRenderer::wait_copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color color) {
  // Sends the batch too, not just the copies, because shapes beneath the waiting text may still be
  // in it.
  if (waiting_copies_.size() >= kMaxWaitingCopies) flush_all();
  waiting_copies_.push_back({texture, dst, color});
}

void SdlRenderer::clear_waiting_under(SDL_FPoint min, SDL_FPoint max) {
  // A pixel past a shape's corners may still take a sliver of it.
  constexpr float kMargin = 1;
  for (const WaitingCopy& w : waiting_copies_)
    if (min.x - kMargin < w.dst.x + w.dst.w && w.dst.x < max.x + kMargin && min.y - kMargin < w.dst.y + w.dst.h &&
        w.dst.y < max.y + kMargin) {
      // One overlap sends everything. The loop has to end here, since flush_all empties the list
      // it walks.
      flush_all();
      return;
    }
}

void SdlRenderer::send_copies() {
  // One texture may wait in two colours; SDL takes the colour when the copy is queued.
  for (const WaitingCopy& w : waiting_copies_) {
    SDL_SetTextureColorMod(w.texture, w.color.r, w.color.g, w.color.b);
    SDL_SetTextureAlphaMod(w.texture, w.color.a);
    SDL_RenderCopyF(renderer_, w.texture, nullptr, &w.dst);
  }
  waiting_copies_.clear();
}

void SdlRenderer::flush_all() {
  // Triangles before copies: a shape in the batch that overlaps a waiting copy was drawn before
  // it.
  flush();
  send_copies();
}

SDL_FRect SdlRenderer::counted_area() const {
  Vec2 out = output_size();
  // Without a clip, clip_rect_ holds kNoClip and no real area, so the output size is used.
  if (clip_depth_ == 0) return {0, 0, out.x, out.y};
  return {static_cast<float>(clip_rect_.x), static_cast<float>(clip_rect_.y), static_cast<float>(clip_rect_.w),
          static_cast<float>(clip_rect_.h)};
}

// Adds up the area drawn and not the area covered: two triangles on the same pixels count twice,
// which shows overdraw.
void SdlRenderer::count_triangles(const SDL_Vertex* v, size_t n, bool blended) {
  SDL_FRect area_of = counted_area();
  ++stats_.geometry_calls;
  stats_.triangles += n / 3;
  double area = 0;
  // clipped_area cuts against a rectangle starting at zero, so the points are moved there.
  // edge_tiles gets them unmoved, as its tiles follow the output's grid.
  auto shift = [&](SDL_FPoint p) { return SDL_FPoint{p.x - area_of.x, p.y - area_of.y}; };
  for (size_t i = 0; i + 2 < n; i += 3) {
    area +=
        clipped_area(shift(v[i].position), shift(v[i + 1].position), shift(v[i + 2].position), area_of.w, area_of.h);
    stats_.edge_tiles += edge_tiles(v[i].position, v[i + 1].position, v[i + 2].position, area_of);
  }
  stats_.pixels += area;
  if (blended) stats_.blended_pixels += area;
}

void SdlRenderer::count_copy(const SDL_FRect& dst) {
  SDL_FRect a = counted_area();
  ++stats_.copies;
  // A copy wholly outside the area would give a negative side; clamping at 0 keeps two of them
  // from multiplying into a positive area.
  double w = std::max(0.f, std::min(dst.x + dst.w, a.x + a.w) - std::max(dst.x, a.x));
  double h = std::max(0.f, std::min(dst.y + dst.h, a.y + a.h) - std::max(dst.y, a.y));
  stats_.pixels += w * h;
  // Text always counts as blended, whatever its colour.
  stats_.blended_pixels += w * h;
}

void SdlRenderer::geometry(const SDL_Vertex* vertices, int vertex_count, const int* indices, int index_count) {
  if (!surface_) {
    SDL_RenderGeometry(renderer_, nullptr, vertices, vertex_count, indices, index_count);
    return;
  }
  // Earlier text and clears are still queued inside SDL; they land first.
  SDL_RenderFlush(renderer_);
  // These pixels are written past SDL, whose clip does not apply, so the clip is passed along.
  fill_triangles(surface_, clip_rect_, vertices, vertex_count, indices, index_count);
}

// Sharp at half opacity may stray 0.25 / 0.5 = 0.5 pixels. The floor of 0.25 on alpha limits the
// gain to four times.
float SdlRenderer::curve_error(Color color, Roundness curve) { return roundness_error_px(curve, color.a); }

void SdlRenderer::fill_rect(const Rect& rect, Color color, float corner_radius, float rotation_deg) {
  if (!drawable(color, finite(rect) && finite(corner_radius) && finite(rotation_deg))) return;
  submit(shapes_.rect(rect, corner_radius, rotation_deg), color);
}

void SdlRenderer::outline_rect(const Rect& rect, Color color, float thickness, float corner_radius,
                               float rotation_deg) {
  if (!drawable(color, finite(rect) && finite(thickness) && finite(corner_radius) && finite(rotation_deg))) return;
  // At least one pixel thick, since a thinner outline could slip between pixel centres and break
  // up.
  submit(shapes_.rect_outline(rect, std::max(thickness, 1.f), corner_radius, rotation_deg), color);
}

void SdlRenderer::fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg, Roundness curve) {
  if (!drawable(color, finite(center) && finite(radii) && finite(rotation_deg))) return;
  submit(shapes_.ellipse(center, radii, rotation_deg, curve_error(color, curve)), color);
}

void SdlRenderer::outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg,
                                  Roundness curve) {
  if (!drawable(color, finite(center) && finite(radii) && finite(thickness) && finite(rotation_deg))) return;
  submit(shapes_.ellipse_outline(center, radii, std::max(thickness, 1.f), rotation_deg, curve_error(color, curve)),
         color);
}

void SdlRenderer::fill_polygon(std::span<const Vec2> points, Color color) {
  if (!drawable(color, finite(points))) return;
  submit(shapes_.polygon(points), color);
}

// A line is an open polyline of two points, so it shares all the checks there.
void SdlRenderer::draw_line(Vec2 a, Vec2 b, Color color, float thickness) {
  const Vec2 points[2] = {a, b};
  draw_polyline(points, color, thickness, false);
}

void SdlRenderer::draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed) {
  if (!drawable(color, finite(points) && finite(thickness))) return;
  submit(shapes_.polyline(points, thickness, closed), color);
}

void SdlRenderer::fill_capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve) {
  if (!drawable(color, finite(a) && finite(b) && finite(radius))) return;
  submit(shapes_.capsule(a, b, radius, curve_error(color, curve)), color);
}

void SdlRenderer::fill_vertical_gradient(const Rect& rect, Color top, Color bottom) {
  // One visible end is enough to draw, so the bottom colour decides only when the top one is
  // clear.
  if (!drawable(top.a > 0 ? top : bottom, finite(rect) && finite(top) && finite(bottom))) return;
  start_run(to_sdl(top).a < 255 || to_sdl(bottom).a < 255);
  // Only x is sorted. y0 stays tied to the top colour, so a rectangle given upside down has its
  // gradient upside down too.
  float x0 = std::min(rect.min.x, rect.max.x), x1 = std::max(rect.min.x, rect.max.x);
  float y0 = rect.min.y, y1 = rect.max.y;
  clear_waiting_under({x0, std::min(y0, y1)}, {x1, std::max(y0, y1)});
  // A rectangle without height would divide by zero here.
  auto at = [&](float y) { return y1 == y0 ? top : mix(top, bottom, (y - y0) / (y1 - y0)); };
  // Under haze two linear ramps multiply into a curve, so inside the haze band the gradient goes
  // in short strips; outside it one quad each side is exact.
  float lo = std::min(y0, y1), hi = std::max(y0, y1);
  // Without haze both limits equal hi, so the first call below draws it all and the other two find
  // nothing to do.
  float band0 = hazy_ ? std::clamp(std::min(haze_.top, haze_.bottom), lo, hi) : hi;
  float band1 = hazy_ ? std::clamp(std::max(haze_.top, haze_.bottom), lo, hi) : hi;
  gradient_strips(x0, x1, lo, band0, at, 1);
  // One strip per 24 pixels or part of it: a band of 120 pixels gives 5 + 1 = 6 strips of 20. The
  // cap of 64 bounds the work for very tall ones.
  gradient_strips(x0, x1, band0, band1, at, std::clamp(static_cast<int>((band1 - band0) / 24.f) + 1, 1, 64));
  gradient_strips(x0, x1, band1, hi, at, 1);
}

void SdlRenderer::fill_glow(Vec2 center, float radius, Color color) {
  if (!drawable(color, finite(center) && finite(radius)) || !(radius > 0.5f)) return;
  Vec2 out = output_size();
  if (center.x + radius < 0 || center.y + radius < 0 || center.x - radius > out.x || center.y - radius > out.y) return;
  // Always blended, even for an opaque colour, because the rim is clear.
  start_run(true);
  clear_waiting_under({center.x - radius, center.y - radius}, {center.x + radius, center.y + radius});
  // A ring of lesser strength between the middle and the rim, the colour blended between them by
  // the rasteriser: near (1 - r²)², and melting into what lies beneath at the rim. The rim is clear,
  // so its corners never show, and a few sides do.
  constexpr size_t kRings = 3;
  constexpr std::array<float, kRings> kRadius = {0, 0.45f, 1};
  // At 0.45 of the radius the formula gives about 0.64, close to the 0.62 used here.
  constexpr std::array<float, kRings> kStrength = {1, 0.62f, 0};
  // A radius of 200 gets 20 sides. Each side takes three triangles, one at the middle and two in
  // the outer ring, so that glow costs 60.
  const int steps = std::clamp(static_cast<int>(radius / 10), 12, 32);
  SDL_Color ring[kRings];
  // Only alpha falls towards the rim; the colour stays, so the edge fades without darkening.
  for (size_t k = 0; k < kRings; ++k) ring[k] = to_sdl(color.with_alpha(color.a * kStrength[k]));
  auto at = [&](size_t k, int i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
    float r = radius * kRadius[k];
    return SDL_Vertex{{center.x + r * std::cos(a), center.y + r * std::sin(a)}, ring[k], {0, 0}};
  };
  auto push = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (hazy_) {
      const SDL_Vertex tri[3] = {a, b, c};
      push_hazed(tri);
    } else {
      batch_.push_back(a);
      batch_.push_back(b);
      batch_.push_back(c);
    }
  };
  const SDL_Vertex middle{{center.x, center.y}, ring[0], {0, 0}};
  for (int i = 0; i < steps; ++i) {
    push(middle, at(1, i), at(1, i + 1));
    for (size_t k = 1; k + 1 < kRings; ++k) {
      SDL_Vertex a = at(k, i), b = at(k, i + 1), c = at(k + 1, i), d = at(k + 1, i + 1);
      push(a, c, d);
      push(a, d, b);
    }
  }
}

// Expects ya to lie above yb and draws nothing otherwise, which lets the caller pass empty ranges.
template <class ColorAt>
void SdlRenderer::gradient_strips(float x0, float x1, float ya, float yb, const ColorAt& at, int strips) {
  if (!(yb > ya)) return;
  for (int i = 0; i < strips; ++i) {
    // A strip's top uses the same expression as the bottom of the one before, so both round alike
    // and no gap opens. The two ends take ya and yb directly for the same reason.
    float y_top = i == 0 ? ya : ya + (yb - ya) * static_cast<float>(i) / static_cast<float>(strips);
    float y_bottom = i + 1 == strips ? yb : ya + (yb - ya) * static_cast<float>(i + 1) / static_cast<float>(strips);
    SDL_Color s0 = to_sdl(at(y_top)), s1 = to_sdl(at(y_bottom));
    const SDL_Vertex quad[4] = {{{x0, y_top}, s0, {0, 0}},
                                {{x1, y_top}, s0, {0, 0}},
                                {{x1, y_bottom}, s1, {0, 0}},
                                {{x0, y_bottom}, s1, {0, 0}}};
    const SDL_Vertex first[3] = {quad[0], quad[1], quad[2]}, second[3] = {quad[0], quad[2], quad[3]};
    if (hazy_) {
      push_hazed(first);
      push_hazed(second);
    } else {
      for (const SDL_Vertex& v : first) batch_.push_back(v);
      for (const SDL_Vertex& v : second) batch_.push_back(v);
    }
  }
}

void SdlRenderer::push_clip(const Rect& rect) {
  if (clip_depth_ == kMaxClipDepth || !finite(rect)) {
    if (!warned_clip_) {
      Log::warning("RENDER: clip stack overflow or bad clip rectangle; ignoring the clip");
      warned_clip_ = true;
    }
    // A refused clip is counted and not stored; pop_clip uses up such counts before it touches
    // clips_.
    ++clip_overflow_;
    return;
  }
  Rect r{{std::min(rect.min.x, rect.max.x), std::min(rect.min.y, rect.max.y)},
         {std::max(rect.min.x, rect.max.x), std::max(rect.min.y, rect.max.y)}};
  // Each entry is stored already cut to the one around it, so the last entry alone is the clip in
  // force. Rectangles that do not meet leave one turned inside out, which apply_clip treats as
  // empty.
  if (clip_depth_ > 0) {
    const Rect& outer = clips_[clip_depth_ - 1];
    r = {{std::max(r.min.x, outer.min.x), std::max(r.min.y, outer.min.y)},
         {std::min(r.max.x, outer.max.x), std::min(r.max.y, outer.max.y)}};
  }
  // Shapes and text gathered so far belong to the old clip and have to leave under it.
  flush_all();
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
  flush_all();
  --clip_depth_;
  apply_clip();
}

// Brings SDL, clip_rect_ and shapes_ in line with the top of the stack. Call it after every change
// of clip_depth_, with everything already flushed.
void SdlRenderer::apply_clip() {
  clip_empty_ = false;
  if (clip_depth_ == 0) {
    clip_rect_ = kNoClip;
    SDL_RenderSetClipRect(renderer_, nullptr);
    shapes_.set_bounds({{0, 0}, output_size()});
    return;
  }
  // Whole pixels whose centres lie inside the float rectangle.
  const Rect& r = clips_[clip_depth_ - 1];
  Vec2 out = output_size();
  // Pixel 10 has its centre at 10.5, so an edge at 10.4 rounds to 10 and keeps it, while 10.6
  // rounds to 11 and leaves it out.
  float x0 = std::clamp(std::round(r.min.x), 0.f, out.x), y0 = std::clamp(std::round(r.min.y), 0.f, out.y);
  float x1 = std::clamp(std::round(r.max.x), 0.f, out.x), y1 = std::clamp(std::round(r.max.y), 0.f, out.y);
  if (x1 <= x0 || y1 <= y0) {
    // SDL treats an empty clip rectangle inconsistently across back ends; skip drawing instead.
    clip_empty_ = true;
    // SDL keeps its previous clip here; that does not show, as drawable turns down each draw until
    // the clip changes.
    return;
  }
  SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  clip_rect_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip);
  shapes_.set_bounds({{x0, y0}, {x1, y1}});
}

float SdlRenderer::line_height(float pixel_size, TextFace face) {
  int px = font_pixels(pixel_size);
  if (px == 0) return 0;
  if (!text_.fonts_ok()) return approximate_line_height(pixel_size);
  return static_cast<float>(text_.line_skip(px, face));
}

// The width of the widest line and the height of all lines, blank ones included. Without fonts it
// returns an estimate, so layouts keep a plausible size although draw_text then draws nothing.
Vec2 SdlRenderer::measure_text(std::string_view utf8, float pixel_size, TextFace face) {
  int px = font_pixels(pixel_size);
  if (px == 0) return {};
  if (!text_.fonts_ok()) return approximate_text_size(utf8, pixel_size);
  float widest = 0;
  for_each_line(utf8, [&](std::string_view line) {
    widest = std::max(widest, static_cast<float>(text_.line(line, px, face, false).width));
  });
  return {widest, static_cast<float>(text_.line_skip(px, face)) * static_cast<float>(line_count(utf8))};
}

void SdlRenderer::draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h, TextAlign v,
                            TextFace face) {
  if (!drawable(color, finite(pos) && finite(pixel_size))) return;
  int px = font_pixels(pixel_size);
  if (px == 0 || utf8.empty() || !text_.fonts_ok()) return;
  float skip = static_cast<float>(text_.line_skip(px, face));
  // Aligns the block as a whole: three lines of 20 pixels, centred, start 0.5 * 60 = 30 pixels
  // above pos.
  float y = pos.y - align_factor(v) * skip * static_cast<float>(line_count(utf8));
  // Glyphs are white shapes tinted by the colour, so a veiled glyph is one of the veiled colour.
  SDL_Color c = to_sdl(color);
  // Done now because flush veils only triangles. The tint flags below are then taken from the
  // colour really used.
  if (veiled_) c = veiled(c);
  const uint8_t tint = static_cast<uint8_t>((c.r != 255 || c.g != 255 || c.b != 255 ? TextCache::kTintColour : 0) |
                                            (c.a != 255 ? TextCache::kTintAlpha : 0));
  for_each_line(utf8, [&](std::string_view line) {
    const TextCache::Line& l = text_.line(line, px, face, true, tint);
    if (l.texture) {
      // Each line is aligned by its own width, so centred lines of different lengths share a
      // middle.
      float x = pos.x - align_factor(h) * static_cast<float>(l.width);
      // Whole-pixel placement keeps glyphs crisp on filtering back ends.
      SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(l.texture_width),
                    static_cast<float>(l.texture_height)};
      if (counting_) count_copy(dst);
      wait_copy(l.texture, dst, c);
    }
    // Outside the test for a texture, so a line with nothing to draw still takes up its height.
    y += skip;
  });
}

}  // namespace engine
