// The SVG back end against the screen's: each kind of call drawn by both, the SVG read back by a
// real SVG renderer (librsvg's rsvg-convert), and the two pictures compared pixel by pixel. The
// software rasteriser draws hard edges and librsvg smooth ones, so pixels along an edge may differ;
// a shape misplaced, mis-sized, turned the wrong way or missing differs over whole areas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/render/png_io.hpp"
#include "engine/render/svg_renderer.hpp"
#include "tests/render/offscreen.hpp"

namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Vec2;
namespace fs = std::filesystem;

// Both pictures are this many pixels wide and high, so one coordinate names the same pixel in
// each; the shapes below are placed on a 200 by 200 sheet.
constexpr int kSide = 200;

struct Difference {
  double off = 0;  // share of pixels with a channel more than 64 levels apart
  // Stays at -1 when the pictures are identical.
  int worst_x = -1, worst_y = -1;
};

// Walks a's size and reads b at the same positions, so b must be at least as large; draw_both
// checks the SVG picture's size before it returns.
Difference compare(const engine::Image& a, const engine::Image& b) {
  Difference d;
  int worst = 0;
  size_t off = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      engine::Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
      // The channel that differs most decides, alpha included: (200, 60, 40) against (240, 235,
      // 220), both opaque, differ by 40, 175 and 180, so the pixel counts as off with 180.
      int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      off += most > 64;
      // Strictly greater, so among equally bad pixels the first in row order is reported.
      if (most > worst) worst = most, d.worst_x = x, d.worst_y = y;
    }
  d.off = static_cast<double>(off) / (static_cast<double>(a.width) * a.height);
  return d;
}

// Draws with both back ends; the SVG is rasterised by rsvg-convert into `svg_picture`.
void draw_both(const std::function<void(Renderer&)>& draw, Color clear, engine::Image& screen,
               engine::Image& svg_picture, const fs::path& dir, const std::string& name) {
  auto sdl = engine::SdlRenderer::create_offscreen(kSide, kSide);
  // ASSERT_ macros return from the function they stand in, which must therefore be void; hence the
  // pictures come back through reference parameters.
  ASSERT_TRUE(sdl);
  screen = render_test::draw_frame(*sdl, clear, draw);
  engine::SvgRenderer svg({kSide, kSide});
  svg.begin_frame(clear);
  draw(svg);
  svg.end_frame();
  const std::string in = (dir / (name + ".svg")).string(), out = (dir / (name + ".png")).string();
  ASSERT_TRUE(svg.write(in));
  // The paths go to the shell unquoted, so a case's name must hold no spaces or shell characters.
  // The converter's messages are joined to standard output.
  const std::string command = "rsvg-convert --format=png --output " + out + " " + in + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "rsvg-convert could not read " << in << ":\n" << svg.document();
  ASSERT_TRUE(engine::read_png(out, svg_picture));
  ASSERT_EQ(svg_picture.width, kSide);
  ASSERT_EQ(svg_picture.height, kSide);
}

class SvgRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs, with dir_ still empty and
    // nothing to remove.
    ASSERT_EQ(std::system("command -v rsvg-convert > /dev/null"), 0)
        << "rsvg-convert is missing: install librsvg2-bin (scripts/deps.sh)";
    // The process id keeps test programs running at the same time apart; tests within one process
    // reuse the directory in turn, so it is emptied first.
    dir_ = fs::temp_directory_path() / ("vorlash_svg_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SvgRendererTest, EachKindOfShapeLandsWhereTheScreenPutsIt) {
  const Color ink = Color::rgb(200, 60, 40), sea = Color::rgb(40, 90, 200);
  struct Case {
    const char* name;
    std::function<void(Renderer&)> draw;
    // 0.015 of 40000 pixels allows 600 to be off.
    double most_off = 0.015;  // edges only
  } cases[] = {
      {"rect",
       [&](Renderer& r) {
         r.fill_rect({{20, 40}, {150, 90}}, ink);
       }},
      {"rounded_turned_rect",
       [&](Renderer& r) {
         r.fill_rect({{40, 60}, {170, 130}}, ink, 25, 30);
       }},
      {"outlined_rect",
       [&](Renderer& r) {
         r.outline_rect({{20, 20}, {180, 120}}, ink, 12, 30);
       }},
      {"turned_ellipse",
       [&](Renderer& r) {
         r.fill_ellipse({100, 100}, {80, 30}, ink, 40);
       }},
      {"outlined_ellipse",
       [&](Renderer& r) {
         r.outline_ellipse({100, 100}, {70, 50}, ink, 14);
       }},
      {"polygon",
       [&](Renderer& r) {
         r.fill_polygon(std::initializer_list<Vec2>{{20, 180}, {100, 20}, {190, 150}}, ink);
       }},
      {"polyline",
       [&](Renderer& r) {
         r.draw_polyline(std::initializer_list<Vec2>{{20, 30}, {160, 40}, {60, 170}}, ink, 14);
         r.draw_polyline(std::initializer_list<Vec2>{{120, 120}, {180, 120}, {180, 180}, {120, 180}}, sea, 8, true);
       }},
      {"line",
       [&](Renderer& r) {
         r.draw_line({10, 190}, {190, 30}, ink, 16);
       }},
      {"capsule",
       [&](Renderer& r) {
         r.fill_capsule({40, 50}, {150, 160}, 22, ink);
       }},
      {"translucent_over_opaque",
       [&](Renderer& r) {
         r.fill_rect({{20, 20}, {120, 120}}, sea);
         // The ellipse is centred on the square's corner, so a quarter of it blends with the sea
         // colour, to about (120, 75, 120), and the rest with the background.
         r.fill_ellipse({120, 120}, {60, 60}, ink.with_alpha(0.5f));
       }},
      {"gradient",
       [&](Renderer& r) {
         // Opacity runs down the gradient along with the colour, from 1 to 0.4.
         r.fill_vertical_gradient({{30, 10}, {170, 190}}, ink, sea.with_alpha(0.4f));
       }},
      {"clips_nest",
       [&](Renderer& r) {
         r.push_clip({{0, 0}, {120, 200}});
         // Only the overlap of both clips is open now: x 50 to 120, y 50 to 200. After one pop the
         // top bar is still cut at x 120; after the second the bottom bar spans the full width.
         r.push_clip({{50, 50}, {200, 200}});
         r.fill_ellipse({100, 100}, {90, 90}, ink);
         r.pop_clip();
         r.fill_rect({{0, 0}, {200, 30}}, sea);
         r.pop_clip();
         r.fill_rect({{0, 170}, {200, 200}}, sea);
       }},
      // Text is a different font engine on each side: the words must sit in the same places.
      {"text",
       [&](Renderer& r) {
         // These characters are special in XML: unescaped, they would break the document and
         // rsvg-convert would fail.
         r.draw_text("<A&B>", {100, 60}, 40, ink, engine::TextAlign::Center, engine::TextAlign::Center, true);
         r.draw_text("left\nlines", {10, 110}, 30, sea);
       },
       0.04},
      // Calls the screen skips leave the document whole and nothing drawn.
      {"skipped_calls",
       [&](Renderer& r) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         r.fill_rect({{nan, 0}, {50, 50}}, ink);
         r.fill_capsule({10, 10}, {nan, 20}, 5, ink);
         r.draw_text("x", {nan, 0}, 20, ink);
         // No clip is open here, so this pop has nothing to close; a stray closing tag would make
         // the XML malformed.
         r.pop_clip();
         r.fill_rect({{60, 60}, {140, 140}}, sea.with_alpha(0));
       }},
  };
  for (const Case& c : cases) {
    // Names the case in failures raised inside draw_both too.
    SCOPED_TRACE(c.name);
    engine::Image screen, svg;
    draw_both(c.draw, Color::rgb(240, 235, 220), screen, svg, dir_, c.name);
    Difference d = compare(screen, svg);
    EXPECT_LE(d.off, c.most_off) << "worst at " << d.worst_x << "," << d.worst_y << " of " << (dir_ / c.name).string();
  }
}

TEST_F(SvgRendererTest, WhatIsNotPaintedStaysTransparent) {
  engine::Image screen, svg;
  draw_both(
      [](Renderer& r) {
        r.fill_rect({{30, 30}, {170, 170}}, Color::rgb(90, 160, 70), 40);
      },
      Color::clear(), screen, svg, dir_, "transparent");
  EXPECT_EQ(svg.pixel(2, 2).a, 0) << "outside the shape";
  // The corner's arc has its centre at (70, 70) and radius 40; this pixel lies about 47 away,
  // inside the rectangle's bounds but beyond the arc.
  EXPECT_EQ(svg.pixel(36, 36).a, 0) << "the rounded corner's cut";
  EXPECT_EQ(svg.pixel(100, 100).a, 255);
  // Alpha counts in the comparison, so a background painted on one side only would show here.
  EXPECT_LE(compare(screen, svg).off, 0.015);
}

}  // namespace
