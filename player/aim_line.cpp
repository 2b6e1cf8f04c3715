#include "player/aim_line.hpp"

#include <cmath>

namespace vorlash {

void AimLine::draw(engine::WorldPainter& painter) {
  engine::Vec2 origin = transform().position().xy();
  engine::Vec2 a = from.xy() - origin, b = to.xy() - origin;
  engine::Vec2 d = b - a;
  float length = d.length();
  if (length < 0.05f) return;
  engine::Vec2 u = d / length, across = engine::Vec2{-u.y, u.x} * 0.045f;
  // In a light shade of the hero's own blue: red on screen means danger to the hero, and this is its.
  engine::Color c = on_target ? engine::Color::rgb(120, 195, 255, 170) : engine::Color::rgb(255, 255, 255, 50);
  // Dashes, so the line reads as a sight and not as a shot; each one a single triangle that points
  // the way the shot goes.
  constexpr float kDash = 0.5f, kGap = 0.35f;
  for (float s = 0; s < length; s += kDash + kGap) {
    engine::Vec2 start = a + u * s;
    painter.polygon({start + across, a + u * std::fmin(s + kDash, length), start - across}, c);
  }
  if (on_target) painter.circle_outline(b, 0.35f, c, 0.05f, engine::Roundness::Soft);
}

}  // namespace vorlash
