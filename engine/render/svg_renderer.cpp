/*
 * Turns drawing calls into SVG text, appended to one string in call order, so later shapes paint
 * over earlier ones. begin_frame() empties that string, the drawing calls add elements, and
 * end_frame() wraps the result into the document that write() saves. The shape and text calls drop
 * input that is not finite or is fully transparent before they format anything. Clips are open
 * groups in the same string, so a push and its pop must enclose the shapes they cover.
 */
#include "engine/render/svg_renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// NaN and infinity would be formatted as words, which are no SVG numbers, so the drawing calls
// test their input with these overloads first. An empty list of points counts as finite.
bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return finite(v.x) && finite(v.y); }
bool finite(const Rect& r) { return finite(r.min) && finite(r.max); }
bool finite(Color c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }
bool finite(std::span<const Vec2> points) {
  return std::all_of(points.begin(), points.end(), [](Vec2 p) { return finite(p); });
}

// Short numbers keep the file small: two decimals are a hundredth of a pixel.
std::string num(float v) {
  std::string s = fmt::format("{:.2f}", v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.004 is rounded to -0.00 and stripped to -0, which is written as
  // plain 0.
  return s == "-0" ? "0" : s;
}

std::string points_attribute(std::span<const Vec2> points) {
  std::string s;
  for (Vec2 p : points) {
    if (!s.empty()) s += ' ';
    s += num(p.x) + "," + num(p.y);
  }
  return s;
}

std::string escaped(std::string_view text) {
  std::string s;
  for (char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: s += c;
    }
  }
  return s;
}

// Clamping first keeps the result in 0 to 255, so two hex digits are enough in paint(): 0.5 gives
// 127.5, rounded to 128 and written as 80.
int channel(float v) { return static_cast<int>(std::lround(clamp01(v) * 255.f)); }

// The rectangle with min below max on both axes.
Rect normalized(const Rect& r) {
  return {{std::min(r.min.x, r.max.x), std::min(r.min.y, r.max.y)},
          {std::max(r.min.x, r.max.x), std::max(r.min.y, r.max.y)}};
}

float align_factor(TextAlign a) { return a == TextAlign::Center ? 0.5f : a == TextAlign::End ? 1.f : 0.f; }

// Where each face puts its baseline below the top of a line, in ems: DejaVu Sans, League Spartan.
float baseline_of(TextFace face) { return face == TextFace::Display ? 0.70f : 0.93f; }

}  // namespace

SvgRenderer::SvgRenderer(Vec2 size) : size_(size) {}

std::string SvgRenderer::paint(const char* what, Color color) {
  std::string s =
      fmt::format(" {}=\"#{:02x}{:02x}{:02x}\"", what, channel(color.r), channel(color.g), channel(color.b));
  if (color.a < 1) s += fmt::format(" {}-opacity=\"{}\"", what, num(clamp01(color.a)));
  return s;
}

std::string SvgRenderer::rotation(float degrees, Vec2 center) {
  if (degrees == 0) return {};
  // SVG turns clockwise on screen, the renderer counter-clockwise.
  return fmt::format(" transform=\"rotate({} {} {})\"", num(-degrees), num(center.x), num(center.y));
}

// document_ is left alone here, so document() still returns the previous frame until end_frame().
// Ids can restart at 0 because the elements that used them went with the old body.
void SvgRenderer::begin_frame(Color clear) {
  body_.clear();
  open_clips_ = 0;
  next_id_ = 0;
  if (finite(clear) && clear.a > 0)
    body_ += fmt::format("<rect width=\"{}\" height=\"{}\"{}/>\n", num(size_.x), num(size_.y), paint("fill", clear));
}

void SvgRenderer::end_frame() {
  // Clips still open at the end of the frame are closed here, or the document would have unclosed
  // groups and not parse as XML.
  for (; open_clips_ > 0; --open_clips_) body_ += "</g>\n";
  document_ = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n{2}</svg>\n",
      num(size_.x), num(size_.y), body_);
}

bool SvgRenderer::write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << document_;
  // Closing before the test flushes the buffer, so a write that fails only then, on a full disk
  // for example, is reported too.
  out.close();
  if (!out) {
    Log::errorf("RENDER: [{}] Could not write the picture", path);
    return false;
  }
  return true;
}

void SvgRenderer::fill_rect(const Rect& rect, Color color, float corner_radius, float rotation_deg) {
  if (!finite(rect) || !finite(color) || !finite(corner_radius) || !finite(rotation_deg) || color.a <= 0) return;
  Rect r = normalized(rect);
  Vec2 s = r.size();
  // normalized() made both sides non-negative, so the upper bound is not below 0, as std::clamp
  // requires. A 100 by 40 rectangle takes a radius of at most 20.
  float radius = std::clamp(corner_radius, 0.f, std::min(s.x, s.y) * 0.5f);
  std::string corners = radius > 0 ? fmt::format(" rx=\"{}\"", num(radius)) : "";
  body_ += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"{}{}{}/>\n", num(r.min.x), num(r.min.y),
                       num(s.x), num(s.y), corners, paint("fill", color), rotation(rotation_deg, r.center()));
}

void SvgRenderer::outline_rect(const Rect& rect, Color color, float thickness, float corner_radius,
                               float rotation_deg) {
  if (!finite(rect) || !finite(color) || !finite(thickness) || !finite(corner_radius) || !finite(rotation_deg) ||
      color.a <= 0)
    return;
  Rect r = normalized(rect);
  Vec2 s = r.size();
  float t = std::clamp(thickness, 0.f, std::min(s.x, s.y) * 0.5f);
  if (t <= 0) return;
  // The stroke runs along the middle of the band inside the edge.
  float h = t * 0.5f;
  // The radius at the middle of the stroke, so that the outer edge gets the asked one: a 100 by 40
  // rectangle at the origin with thickness 4 and radius 10 is written at 2, 2 as 96 by 36 with
  // radius 8.
  float radius = std::clamp(corner_radius, 0.f, std::min(s.x, s.y) * 0.5f) - h;
  std::string corners = radius > 0 ? fmt::format(" rx=\"{}\"", num(radius)) : "";
  body_ += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"{} fill=\"none\"{} stroke-width=\"{}\"{}/>\n",
                       num(r.min.x + h), num(r.min.y + h), num(s.x - t), num(s.y - t), corners, paint("stroke", color),
                       num(t), rotation(rotation_deg, r.center()));
}

void SvgRenderer::fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg, Roundness) {
  if (!finite(center) || !finite(radii) || !finite(color) || !finite(rotation_deg) || color.a <= 0) return;
  body_ +=
      fmt::format("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\"{}{}/>\n", num(center.x), num(center.y),
                  num(std::abs(radii.x)), num(std::abs(radii.y)), paint("fill", color), rotation(rotation_deg, center));
}

void SvgRenderer::outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg,
                                  Roundness) {
  if (!finite(center) || !finite(radii) || !finite(color) || !finite(thickness) || !finite(rotation_deg) ||
      color.a <= 0)
    return;
  radii = {std::abs(radii.x), std::abs(radii.y)};
  float t = std::clamp(thickness, 0.f, std::min(radii.x, radii.y));
  if (t <= 0) return;
  // The stroke is centred on its path, so both radii shrink by half the thickness to keep it
  // inside: radii 20 and 10 with thickness 4 become 18 and 8.
  float h = t * 0.5f;
  body_ += fmt::format("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\" fill=\"none\"{} stroke-width=\"{}\"{}/>\n",
                       num(center.x), num(center.y), num(radii.x - h), num(radii.y - h), paint("stroke", color), num(t),
                       rotation(rotation_deg, center));
}

void SvgRenderer::fill_polygon(std::span<const Vec2> points, Color color) {
  if (points.size() < 3 || !finite(points) || !finite(color) || color.a <= 0) return;
  body_ += fmt::format("<polygon points=\"{}\"{}/>\n", points_attribute(points), paint("fill", color));
}

void SvgRenderer::draw_line(Vec2 a, Vec2 b, Color color, float thickness) {
  const Vec2 points[2] = {a, b};
  draw_polyline(points, color, thickness, false);
}

void SvgRenderer::draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed) {
  if (points.size() < 2 || !finite(points) || !finite(color) || !finite(thickness) || color.a <= 0) return;
  // As on screen: never thinner than a pixel, and a miter longer than four half-widths is cut.
  const char* element = closed && points.size() > 2 ? "polygon" : "polyline";
  body_ += fmt::format(
      "<{} points=\"{}\" fill=\"none\"{} stroke-width=\"{}\" stroke-linejoin=\"miter\" stroke-miterlimit=\"4\"/>\n",
      element, points_attribute(points), paint("stroke", color), num(std::max(thickness, 1.f)));
}

void SvgRenderer::fill_capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness) {
  if (!finite(a) || !finite(b) || !finite(radius) || !finite(color) || color.a <= 0) return;
  radius = std::abs(radius);
  if (a == b) {
    fill_ellipse(a, {radius, radius}, color);
    return;
  }
  // The round caps reach half the stroke width beyond each end, so a width of twice the radius
  // gives both the body and the ends: radius 5 is a stroke of 10.
  body_ +=
      fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"{} stroke-width=\"{}\" stroke-linecap=\"round\"/>\n",
                  num(a.x), num(a.y), num(b.x), num(b.y), paint("stroke", color), num(2 * radius));
}

void SvgRenderer::fill_vertical_gradient(const Rect& rect, Color top, Color bottom) {
  if (!finite(rect) || !finite(top) || !finite(bottom) || (top.a <= 0 && bottom.a <= 0)) return;
  Rect r = normalized(rect);
  int id = next_id_++;
  auto stop = [](const char* offset, Color c) {
    return fmt::format("<stop offset=\"{}\" stop-color=\"#{:02x}{:02x}{:02x}\" stop-opacity=\"{}\"/>", offset,
                       channel(c.r), channel(c.g), channel(c.b), num(clamp01(c.a)));
  };
  // Gradient coordinates are fractions of the filled shape's box by default, so y from 0 to 1
  // spans the rectangle whatever its size. The fill below finds the gradient by its id.
  body_ += fmt::format("<linearGradient id=\"g{}\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">{}{}</linearGradient>\n", id,
                       stop("0", top), stop("1", bottom));
  body_ += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"url(#g{})\"/>\n", num(r.min.x),
                       num(r.min.y), num(r.size().x), num(r.size().y), id);
}

void SvgRenderer::push_clip(const Rect& rect) {
  // A bad rectangle clips everything away, so that its pop still has a group to close.
  Rect r = finite(rect) ? normalized(rect) : Rect{};
  int id = next_id_++;
  // The group stays open and takes in the elements that follow until pop_clip(), so a clip pushed
  // inside another is limited by both.
  body_ += fmt::format(
      "<clipPath id=\"c{0}\"><rect x=\"{1}\" y=\"{2}\" width=\"{3}\" height=\"{4}\"/></clipPath>\n"
      "<g clip-path=\"url(#c{0})\">\n",
      id, num(r.min.x), num(r.min.y), num(r.size().x), num(r.size().y));
  ++open_clips_;
}

void SvgRenderer::pop_clip() {
  // A pop without a push is ignored; its closing tag would have no group to match and break the
  // XML.
  if (open_clips_ == 0) return;
  body_ += "</g>\n";
  --open_clips_;
}

void SvgRenderer::draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h, TextAlign v,
                            TextFace face) {
  if (utf8.empty() || !finite(pos) || !finite(pixel_size) || !(pixel_size > 0) || !finite(color) || color.a <= 0)
    return;
  float line = approximate_line_height(pixel_size);
  size_t lines = static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
  // The whole block is shifted by its own height: two lines of height 20 centred on y 100 start at
  // 80.
  float y = pos.y - align_factor(v) * line * static_cast<float>(lines);
  const char* anchor = h == TextAlign::Center ? "middle" : h == TextAlign::End ? "end" : "start";
  size_t start = 0;
  // A missing line break makes end the text's size, and start then goes one past it, which ends
  // the loop. A blank line writes no element but still moves y down.
  while (start <= utf8.size()) {
    size_t end = std::min(utf8.find('\n', start), utf8.size());
    if (end > start)
      body_ += fmt::format(
          "<text x=\"{}\" y=\"{}\" font-family=\"{}\" font-size=\"{}\"{} text-anchor=\"{}\"{}>{}</text>\n", num(pos.x),
          num(y + baseline_of(face) * pixel_size), face == TextFace::Display ? "League Spartan" : "DejaVu Sans",
          num(pixel_size), face == TextFace::Regular ? "" : " font-weight=\"bold\"", anchor, paint("fill", color),
          escaped(utf8.substr(start, end - start)));
    y += line;
    start = end + 1;
  }
}

// The face is ignored, so bold and regular text measure the same.
Vec2 SvgRenderer::measure_text(std::string_view utf8, float pixel_size, TextFace) {
  return approximate_text_size(utf8, pixel_size);
}

}  // namespace engine
