#include "engine/view/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/look.hpp"

namespace engine {

void SceneRenderer::draw(Renderer& renderer, World& world, float alpha) {
  Vec2 size = renderer.output_size();
  if (size.x < 1 || size.y < 1) return;
  Camera::set_aspect(size.x / size.y);
  Camera* camera = Camera::main();
  last_drawn_ = last_shapes_ = last_culled_ = 0;
  over_.clear();
  over_view_.valid = false;
  if (!camera) {
    renderer.begin_frame(Color::rgb(20, 24, 38));
    return;
  }
  items_.clear();
  world.for_each_component<Look>([&](Look& look) {
    items_.push_back({&look, look.transform().position().z, look.sorting_order, static_cast<uint32_t>(items_.size())});
  });
  renderer.begin_frame(clear_color(camera->background));

  Camera2D view = camera->view(alpha);
  Rect viewport{{0, 0}, size};
  Rect world_view = view.view_rect(size);
  float ppu = view.pixels_per_unit(viewport);
  WorldPainter painter(renderer, world_view.min, ppu, size.y);
  covers_.clear();
  for (const Item& item : items_) {
    Rect world_cover;
    if (!item.look->opaque_cover(world_cover)) continue;
    // The whole pixels whose centres the cover's edges enclose.
    Rect r = painter.screen_rect(world_cover);
    auto first = [](float v) { return std::ceil(v - 0.5f); };
    covers_.push_back({{{first(r.min.x), first(r.min.y)}, {first(r.max.x), first(r.max.y)}}, item.z});
  }
  // Creation order breaks ties, so an unstable sort (which needs no scratch memory) draws the same.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;  // farther first
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });

  over_view_ = {world_view.min, ppu, size.y, alpha, true};
  // As large as the list of looks, so it grows only when that does.
  if (over_.capacity() < items_.capacity()) over_.reserve(items_.capacity());
  for (const Item& item : items_) {
    if (item.look->over_interface) {
      over_.push_back(item);
      continue;
    }
    place(painter, *item.look, alpha);
    if (!item.look->clip_to_uncovered) {
      item.look->draw(painter);
    } else {
      uncovered_parts(item.z, size);
      if (parts_.empty()) continue;
      for (const Rect& open : parts_) {
        renderer.push_clip(open);
        painter.limit_to(open);
        item.look->draw(painter);
        painter.unlimit();
        renderer.pop_clip();
      }
    }
    ++last_drawn_;
  }
  last_shapes_ = painter.shapes_drawn();
  last_culled_ = painter.shapes_culled();
}

void SceneRenderer::place(WorldPainter& painter, const Look& look, float alpha) {
  const Transform& t = look.transform();
  Vec3 p = t.drawn_position(alpha);
  Vec3 s = t.lossy_scale();
  float mirror = s.z < 0 ? -1.f : 1.f;
  painter.set_frame(p.xy(), t.rotation_z(), {s.x * mirror, s.y});
}

void SceneRenderer::draw_over_interface(Renderer& renderer) {
  if (!over_view_.valid || over_.empty()) return;
  WorldPainter painter(renderer, over_view_.min, over_view_.ppu, over_view_.height);
  for (const Item& item : over_) {
    place(painter, *item.look, over_view_.alpha);
    item.look->draw(painter);
    ++last_drawn_;
  }
  last_shapes_ += painter.shapes_drawn();
  last_culled_ += painter.shapes_culled();
}

}  // namespace engine

namespace engine {

Color SceneRenderer::clear_color(Color fallback) const {
  Color found = fallback, gap;
  float farthest = 0;
  bool any = false;
  for (const Item& item : items_)
    if ((!any || item.z > farthest) && item.look->gap_color(gap)) {
      found = gap;
      farthest = item.z;
      any = true;
    }
  return found;
}

namespace {

// What one more part costs against the pixels it saves: a look drawn again, clipped.
constexpr float kPartCostOfScreen = 0.02f;

}  // namespace

void SceneRenderer::uncovered_parts(float z, Vec2 output) {
  parts_.clear();
  Rect open = uncovered(z, output);
  if (open.max.x <= open.min.x || open.max.y <= open.min.y) return;
  open_columns(z, open);
  // The floors' line: the column bottom that costs least in pixels filled under floors and parts.
  float part_cost = kPartCostOfScreen * output.x * output.y;
  float line = open.max.y, best = cost_of_line(line, part_cost);
  for (const Column& c : columns_) {
    float cost = cost_of_line(c.bottom, part_cost);
    if (cost < best) {
      best = cost;
      line = c.bottom;
    }
  }
  if (line <= open.min.y)
    line = open.min.y;
  else
    parts_.push_back({open.min, {open.max.x, line}});
  // Below the line, each run of columns that goes deeper, as deep as its deepest.
  for (size_t i = 0; i < columns_.size();) {
    if (columns_[i].bottom <= line) {
      ++i;
      continue;
    }
    Rect pit{{columns_[i].x0, line}, {columns_[i].x1, columns_[i].bottom}};
    for (++i; i < columns_.size() && columns_[i].bottom > line; ++i) {
      pit.max.x = columns_[i].x1;
      pit.max.y = std::max(pit.max.y, columns_[i].bottom);
    }
    parts_.push_back(pit);
  }
}

void SceneRenderer::open_columns(float z, const Rect& open) {
  edges_.clear();
  edges_.push_back(open.min.x);
  edges_.push_back(open.max.x);
  for (const Cover& c : covers_)
    if (c.z < z)
      for (float x : {c.pixels.min.x, c.pixels.max.x})
        if (x > open.min.x && x < open.max.x) edges_.push_back(x);
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
  columns_.clear();
  for (size_t i = 0; i + 1 < edges_.size(); ++i) {
    float x0 = edges_[i], x1 = edges_[i + 1], bottom = open.max.y;
    // Up through the covers that span the column and stand on what is below them.
    for (bool rose = true; rose;) {
      rose = false;
      for (const Cover& c : covers_) {
        const Rect& p = c.pixels;
        if (c.z < z && p.min.x <= x0 && p.max.x >= x1 && p.max.y >= bottom && p.min.y < bottom) {
          bottom = p.min.y;
          rose = true;
        }
      }
    }
    columns_.push_back({x0, x1, std::max(bottom, open.min.y)});
  }
}

float SceneRenderer::cost_of_line(float line, float part_cost) const {
  // Pixels filled under floors above the line, and a part for each run of columns below it.
  float hidden = 0;
  int runs = 0;
  bool in_run = false;
  for (const Column& c : columns_) {
    if (c.bottom < line) hidden += (line - c.bottom) * (c.x1 - c.x0);
    bool below = c.bottom > line;
    runs += below && !in_run;
    in_run = below;
  }
  return hidden + static_cast<float>(runs) * part_cost;
}

Rect SceneRenderer::uncovered(float z, Vec2 output) const {
  // Shrinks the output from its edges by every nearer cover that spans it edge to edge, until
  // none does any more; what is left bounds all that shows (not the exact shape of it).
  Rect open{{0, 0}, output};
  for (bool shrunk = true; shrunk;) {
    shrunk = false;
    for (const Cover& c : covers_) {
      if (!(c.z < z)) continue;
      const Rect& p = c.pixels;
      bool across = p.min.x <= open.min.x && p.max.x >= open.max.x;
      bool down = p.min.y <= open.min.y && p.max.y >= open.max.y;
      Rect before = open;
      if (across && p.min.y <= open.min.y && p.max.y > open.min.y) open.min.y = p.max.y;
      if (across && p.max.y >= open.max.y && p.min.y < open.max.y) open.max.y = p.min.y;
      if (down && p.min.x <= open.min.x && p.max.x > open.min.x) open.min.x = p.max.x;
      if (down && p.max.x >= open.max.x && p.min.x < open.max.x) open.max.x = p.min.x;
      if (open.max.x <= open.min.x || open.max.y <= open.min.y) return {};
      shrunk = shrunk || before.min != open.min || before.max != open.max;
    }
  }
  return open;
}

}  // namespace engine
