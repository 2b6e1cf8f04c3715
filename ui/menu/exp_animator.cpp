/*
 * Moves one experience star from where it spawns to its parent's origin and hands over to the
 * experience bar there. spawn_exp_star builds the object, and start scatters it and picks its
 * delay. After that update counts the delay down, flies the star and, once it is close enough,
 * calls MainScreen::ProcessExpBarAnimation and destroys the object. Positions are local to the
 * parent, so the target is simply (0, 0).
 */
#include "ui/menu/exp_animator.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"

namespace vorlash {
namespace {

constexpr float kArrivalDistance = 50;  // canvas units, the same at every screen size
constexpr float kStarSize = 64;

}  // namespace

void ExpAnimator::start() {
  ReturnAceleration = 0.2f;
  Delay = engine::Random::range(0.f, 0.2f);
  engine::Vec3 p = transform().local_position();
  transform().set_local_position(
      {p.x + engine::Random::range(-10.f, 10.f), p.y + engine::Random::range(-10.f, 10.f), 0});
  engine::Vec2 screen = engine::ui::Canvas::output_size();
  engine::Log::infof("{} x {}", screen.x, screen.y);
}

void ExpAnimator::update() {
  if (GI::is_loading || arrived_) return;
  const float dt = engine::Time::delta_time();
  if (Delay > 0) {
    Delay -= dt;
    return;
  }
  // The step below is the fourth power of this value, so the star creeps at first and then bolts:
  // 0.2 gives 0.0016 units a frame, and 1.7, half a second later, gives about 8.4.
  ReturnAceleration += dt * starVelocity;
  engine::Vec3 p = transform().local_position();
  const float distance = std::sqrt(p.x * p.x + p.y * p.y);
  if (distance > 0) {
    // A step never carries the star past the bar, however fast it has become.
    const float step = std::min(distance, std::pow(ReturnAceleration, 4.f));
    transform().set_local_position({p.x - p.x / distance * step, p.y - p.y / distance * step, 0});
  }
  p = transform().local_position();
  if (std::sqrt(p.x * p.x + p.y * p.y) > kArrivalDistance) return;
  // Set before the bar is told: update returns early on it, so one star starts one animation.
  arrived_ = true;
  if (MainMenu* menu = MainMenu::Sgt)
    if (MainScreen* screen = menu->main_screen.get()) screen->ProcessExpBarAnimation();
  engine::destroy(&object());
}

engine::Object* spawn_exp_star(engine::Transform* anchor, engine::Vec2 local) {
  namespace ui = engine::ui;
  ui::RectTransform* rt = ui::create_ui_object("ExpAnimatedSprite", anchor,
                                               ui::RectLayout::at({0.5f, 0.5f}, local, {kStarSize, kStarSize}));
  auto* image = rt->object().add_component<ui::Image>();
  image->sprite = "xp";
  image->blocks_pointers = false;
  rt->object().add_component<ExpAnimator>();
  return &rt->object();
}

}  // namespace vorlash
