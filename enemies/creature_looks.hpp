#pragma once
// An enemy drawn from its kind's look (content/enemies/looks.json), around its body centre,
// facing left. One component draws every kind: the kind's data says what it looks like.
#include <memory>

#include "enemies/look_definition.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class Enemy;

// What moves a look this frame.
struct Look_Pose {
  float radius = 0.5f;  // world units per look unit
  bool feet_at_origin = false;
  float time = 0;    // seconds, for the steady channels
  float stride = 0;  // world units walked, for the legs
  float windup = 0;  // 0 at rest, rising to 1 as the wind-up before a shot or a dash ends
  engine::Color tint = engine::Color::white();
};

// The dark rim drawn round every figure, in pixels.
constexpr float kOutlinePixels = 1.6f;

// Draws `look` in the painter's current frame: its rim, then its parts.
void draw_creature(engine::WorldPainter& p, const Look_Definition& look, const Look_Pose& pose);

class CreatureLook : public engine::Look {
 public:
  CreatureLook(std::shared_ptr<const Look_Definition> look, float radius, bool feet_at_origin)
      : look_(std::move(look)), radius_(radius), feet_(feet_at_origin) {}
  // The enemy whose wind-up the look shows; it owns the look's object, so it outlives it.
  const Enemy* telegraph_source = nullptr;
  void draw(engine::WorldPainter& p) override;
  const Look_Definition& definition() const { return *look_; }
  float radius() const { return radius_; }

 private:
  float windup() const;
  std::shared_ptr<const Look_Definition> look_;
  float radius_;
  bool feet_;
  float stride_ = 0, last_x_ = 0;
  bool placed_ = false;
};

}  // namespace vorlash
