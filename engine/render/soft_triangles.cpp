/*
 * Rasterises triangles on the CPU by testing pixel centres against three edge functions, then
 * blending the colour into the surface's 32-bit words. fill_triangles checks the surface, cuts the
 * clip to it and hands each vertex triple to fill_one, which relies on that clip for staying
 * inside the pixel memory. There each triangle is brought to one winding, and both the inside test
 * and the boundary rule depend on it.
 */
#include "engine/render/soft_triangles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

struct Point {
  double x, y;
};

// Twice the signed area of (a, b, p); positive when p lies to one side of a→b.
double edge(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A pixel centre exactly on an edge belongs to one of the two triangles sharing it: the rule only
// has to be antisymmetric in the edge's direction, so a translucent fan is never blended twice.
bool owns_boundary(Point a, Point b) { return b.y > a.y || (b.y == a.y && b.x < a.x); }

// Source-over with straight alpha in integers; adding 127 before dividing by 255 rounds to
// nearest. White at alpha 128 over opaque black gives (255 * 128 + 127) / 255 = 128 per channel,
// and alpha 128 + 127 = 255, so an opaque target stays opaque.
uint32_t blend(uint32_t dst, double r, double g, double b, double a) {
  const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  const uint32_t sa = channel(a);
  if (sa == 0) return dst;
  const uint32_t sr = channel(r), sg = channel(g), sb = channel(b);
  if (sa == 255) return 0xFF000000u | sr << 16 | sg << 8 | sb;
  const uint32_t inv = 255 - sa;
  const auto mix = [&](uint32_t s, uint32_t d) { return (s * sa + d * inv + 127) / 255; };
  const uint32_t da = dst >> 24, dr = dst >> 16 & 0xFF, dg = dst >> 8 & 0xFF, db = dst & 0xFF;
  const uint32_t out_a = sa + (da * inv + 127) / 255;
  return out_a << 24 | mix(sr, dr) << 16 | mix(sg, dg) << 8 | mix(sb, db);
}

void fill_one(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex& v0, const SDL_Vertex& v1_in,
              const SDL_Vertex& v2_in) {
  const SDL_Vertex* v1 = &v1_in;
  const SDL_Vertex* v2 = &v2_in;
  Point p0{v0.position.x, v0.position.y}, p1{v1->position.x, v1->position.y}, p2{v2->position.x, v2->position.y};
  double area = edge(p0, p1, p2);
  // Written as a negation so that a NaN area is rejected along with zero; the weights are later
  // divided by this area.
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return;
  if (area < 0) {
    // Vertices and points swap together, or the weights would pick up the wrong corner's colour.
    // With one winding everywhere, two triangles on either side of an edge run it in opposite
    // directions, so owns_boundary picks exactly one.
    std::swap(v1, v2);
    std::swap(p1, p2);
    area = -area;
  }
  // Pixels whose centres can fall inside, within the clip.
  const double min_x = std::min({p0.x, p1.x, p2.x}), max_x = std::max({p0.x, p1.x, p2.x});
  const double min_y = std::min({p0.y, p1.y, p2.y}), max_y = std::max({p0.y, p1.y, p2.y});
  const double clip_x0 = clip.x, clip_y0 = clip.y, clip_x1 = clip.x + clip.w, clip_y1 = clip.y + clip.h;
  // Clamped while still double, since converting an out-of-range value to int is undefined. The
  // ends are half-open: x from 2.3 to 5.6 gives columns 2 to 5.
  const int x0 = static_cast<int>(std::clamp(std::floor(min_x), clip_x0, clip_x1));
  const int x1 = static_cast<int>(std::clamp(std::ceil(max_x), clip_x0, clip_x1));
  const int y0 = static_cast<int>(std::clamp(std::floor(min_y), clip_y0, clip_y1));
  const int y1 = static_cast<int>(std::clamp(std::ceil(max_y), clip_y0, clip_y1));
  if (x0 >= x1 || y0 >= y1) return;

  const bool own12 = owns_boundary(p1, p2), own20 = owns_boundary(p2, p0), own01 = owns_boundary(p0, p1);
  const SDL_Color c0 = v0.color, c1 = v1->color, c2 = v2->color;
  const bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b &&
                    c0.a == c1.a && c0.a == c2.a;
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * target->pitch);
    for (int x = x0; x < x1; ++x) {
      const Point p{x + 0.5, y + 0.5};
      // Each weight belongs to the vertex opposite its edge, and the three add up to area, so
      // dividing by it gives fractions that sum to one.
      const double w0 = edge(p1, p2, p), w1 = edge(p2, p0, p), w2 = edge(p0, p1, p);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !own12) || (w1 == 0 && !own20) || (w2 == 0 && !own01)) continue;
      if (flat) {
        row[x] = blend(row[x], c0.r, c0.g, c0.b, c0.a);
        continue;
      }
      const double b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
      row[x] = blend(row[x], b0 * c0.r + b1 * c1.r + b2 * c2.r, b0 * c0.g + b1 * c1.g + b2 * c2.g,
                     b0 * c0.b + b1 * c1.b + b2 * c2.b, b0 * c0.a + b1 * c1.a + b2 * c2.a);
    }
  }
}

}  // namespace

void fill_triangles(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices, int vertex_count,
                    const int* indices, int index_count) {
  if (!target || !vertices || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_Rect area{0, 0, target->w, target->h};
  SDL_Rect inside;
  if (!SDL_IntersectRect(&clip, &area, &inside)) return;
  if (indices) {
    for (int i = 0; i + 2 < index_count; i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      // A bad index drops its own triangle only; the rest are still drawn.
      if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count) continue;
      fill_one(target, inside, vertices[a], vertices[b], vertices[c]);
    }
    return;
  }
  for (int i = 0; i + 2 < vertex_count; i += 3) fill_one(target, inside, vertices[i], vertices[i + 1], vertices[i + 2]);
}

}  // namespace engine
