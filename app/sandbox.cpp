/*
 * Builds a small level of boxes, a capsule and a camera, and registers it under a build index.
 * Each tick SandboxMover turns the keys into a velocity, moves its CharacterController by it and
 * tracks the platform it is falling through. FollowCamera works in late_update, so that it eases
 * towards the place the capsule has already reached. Layers matter here: the drop-through ray
 * looks for kLayerPlatform alone.
 */
#include "app/sandbox.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/shape_look.hpp"

namespace vorlash::app {
namespace {

using namespace engine;

// A bare-bones walker: the real hero lives in player/; this only exercises the engine.
class SandboxMover : public Component {
 public:
  void awake() override { controller_ = object().get_component<CharacterController>(); }
  void update() override {
    float dt = Time::delta_time();
    if (dt <= 0 || !controller_) return;
    float input = (Input::held(Key::D) || Input::held(Key::Right) ? 1.f : 0.f) -
                  (Input::held(Key::A) || Input::held(Key::Left) ? 1.f : 0.f);
    // A push of 100 against a drag of 15 settles where 100 = 15 * v, so a held key tops out near
    // 6.7 units a second. With no key the drag alone slows the walker down.
    velocity_.x += (100 * input - 15 * velocity_.x) * dt;
    bool grounded = controller_->is_grounded();
    // Cleared before the jump keys are read, so a landing gives both jumps back in the same tick.
    // Walking off an edge leaves the count at 0, so two jumps remain in the air.
    if (grounded) jumps_ = 0;
    if ((Input::went_down(Key::W) || Input::went_down(Key::Up) || Input::went_down(Key::Space)) && jumps_ < 2) {
      velocity_.y = 8;
      ++jumps_;
    }
    if (Input::held(Key::S) || Input::held(Key::Down)) drop_through_platform();
    // On the ground a small downward speed replaces gravity, so falling speed does not build up
    // while standing. A jump has just set 8, which is above 0, and so takes the gravity branch.
    velocity_.y = grounded && velocity_.y <= 0 ? -0.5f : velocity_.y - 16 * dt;
    controller_->move({velocity_.x * dt, velocity_.y * dt, 0});
    restore_platform();
  }

 private:
  void drop_through_platform() {
    Vec3 feet = transform().position();
    auto hit = Physics::raycast(feet + Vec3{0, 0.5f, 0}, {0, -1, 0}, 1.f, layer_bit(kLayerPlatform));
    if (!hit) return;
    Physics::ignore_collision(hit->collider, controller_, true);
    fallen_ = hit->collider;
  }
  void restore_platform() {
    if (!fallen_) return;
    Rect b = fallen_->bounds();
    float feet = transform().position().y;
    // The feet must be 0.1 above the top or the head 0.1 below the bottom. For the sandbox
    // platform, y 2.05 to 2.35, and a height of 1.2, that means feet above 2.45 or below 0.75.
    // Standing on it meets neither, so a drop is not undone in the tick that starts it.
    if (feet > b.max.y + 0.1f || feet + controller_->height() + 0.1f < b.min.y) {
      Physics::ignore_collision(fallen_, controller_, false);
      fallen_ = nullptr;
    }
  }
  CharacterController* controller_ = nullptr;
  Collider* fallen_ = nullptr;
  Vec2 velocity_{};
  int jumps_ = 0;
};

class FollowCamera : public Component {
 public:
  ObjectRef target;
  void late_update() override {
    Object* t = target.get();
    if (!t) return;
    Vec3 p = transform().position(), goal = t->transform().position() + Vec3{0, 10 + 2, 0};
    // Covers the share 5 * dt of the remaining distance, a twelfth at 1/60 s. The cap stops the
    // camera overshooting on ticks longer than 0.2 s.
    float k = std::min(1.f, 5 * Time::delta_time());
    transform().set_position({p.x + (goal.x - p.x) * k, p.y + (goal.y - p.y) * k, p.z});
  }
};

Object* block(const char* name, Vec2 center, Vec2 size, int layer, Color color) {
  Object* o = create_object(name);
  o->layer = layer;
  o->tag = layer == kLayerGround ? "Ground" : "Platform";
  o->transform().set_position({center.x, center.y, 0});
  o->add_component<BoxCollider>(size);
  o->add_component<ShapeLook>(ShapeLook::Shape::Box, size, color);
  return o;
}

void build_sandbox() {
  const Color earth = Color::rgb(92, 74, 58), grass = Color::rgb(86, 160, 76), stone = Color::rgb(120, 120, 132);
  block("ground", {0, -1}, {40, 2}, kLayerGround, earth);
  block("ground_step", {9, 0.5f}, {6, 1}, kLayerGround, grass);
  block("wall", {-19, 4}, {2, 10}, kLayerGround, stone);
  block("wall", {19, 4}, {2, 10}, kLayerGround, stone);
  block("platform", {-4, 2.2f}, {5, 0.3f}, kLayerPlatform, Color::rgb(170, 130, 80));

  Object* hero = create_object("capsule");
  hero->layer = kLayerPlayer;
  hero->transform().set_position({-8, 0.05f, 0});
  hero->add_component<CharacterController>(0.3f, 1.2f);
  hero->add_component<ShapeLook>(ShapeLook::Shape::Capsule, Vec2{0.6f, 1.2f}, Color::rgb(240, 200, 80), Color::black(),
                                 Vec2{0, 0.6f});
  hero->add_component<SandboxMover>();

  Object* cam = create_object("camera");
  cam->transform().set_position({-8, 12, -10});
  cam->add_component<Camera>()->background = Color::rgb(110, 170, 220);
  cam->add_component<FollowCamera>()->target = hero;
}

}  // namespace

void register_sandbox_scene(int build_index) { SceneManager::register_scene(build_index, "sandbox", build_sandbox); }

}  // namespace vorlash::app
