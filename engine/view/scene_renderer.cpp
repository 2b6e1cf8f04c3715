#include "engine/view/scene_renderer.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/look.hpp"

namespace engine {

void SceneRenderer::draw(Renderer& renderer, World& world, float alpha) {
  Vec2 size = renderer.output_size();
  if (size.x < 1 || size.y < 1) return;
  Camera::set_aspect(size.x / size.y);
  Camera* camera = Camera::main();
  renderer.begin_frame(camera ? camera->background : Color::rgb(20, 24, 38));
  last_drawn_ = last_shapes_ = last_culled_ = 0;
  if (!camera) return;

  Camera2D view = camera->view(alpha);
  Rect viewport{{0, 0}, size};
  Rect world_view = view.view_rect(size);
  float ppu = view.pixels_per_unit(viewport);

  items_.clear();
  world.for_each_component<Look>([&](Look& look) {
    items_.push_back({&look, look.transform().position().z, look.sorting_order, static_cast<uint32_t>(items_.size())});
  });
  // Creation order breaks ties, so an unstable sort (which needs no scratch memory) draws the same.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;  // farther first
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });

  WorldPainter painter(renderer, world_view.min, ppu, size.y);
  for (const Item& item : items_) {
    Transform& t = item.look->transform();
    Vec3 p = lerp(t.previous_position(), t.position(), alpha);
    Vec3 s = t.lossy_scale();
    float mirror = s.z < 0 ? -1.f : 1.f;
    painter.set_frame(p.xy(), t.rotation_z(), {s.x * mirror, s.y});
    item.look->draw(painter);
    ++last_drawn_;
  }
  last_shapes_ = painter.shapes_drawn();
  last_culled_ = painter.shapes_culled();
}

}  // namespace engine
