// Drawing an enemy from the parts of its look.
#include "enemies/creature_looks.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/enemy.hpp"
#include "engine/core/time.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;
using engine::WorldPainter;

// Places look units in the painter's frame: channel motion first, then the mirror, the radius,
// the body centre and the forward lean of the wind-up.
struct Placer {
  float r, side, cos_lean, sin_lean;
  Vec2 centre, pivot;
  Vec2 operator()(Vec2 q) const {
    Vec2 v = Vec2{q.x * side * r, q.y * r} + centre - pivot;
    return Vec2{v.x * cos_lean - v.y * sin_lean, v.x * sin_lean + v.y * cos_lean} + pivot;
  }
};

Vec2 rotated(Vec2 v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// How far the part's channel moves it (or its moving point), in look units.
Vec2 channel_offset(const Look_Part& part, const Look_Pose& pose) {
  float wave = std::sin(pose.time * part.speed + part.phase);
  switch (part.channel) {
    case Look_Channel::BOB:
    case Look_Channel::FLAP: return {0, part.amount * wave};
    case Look_Channel::WALK: return {part.amount * std::sin(pose.stride * part.speed + part.phase), 0};
    case Look_Channel::WINDUP: return part.by * pose.windup;
    default: return {};
  }
}

Color part_colour(const Look_Part& part, const Look_Definition& look, const Look_Pose& pose) {
  Color c = part.from_palette ? look.palette[part.palette_index] : part.colour;
  // A tint other than white is a flash (hit blink, wind-up): the palette leans toward its colour,
  // not so far that the kind's own colours are lost.
  if (part.from_palette && !(pose.tint == Color::white())) c = mix(c, pose.tint.with_alpha(c.a), 0.45f);
  if (part.channel == Look_Channel::FLASH) c = mix(c, look.flash, pose.windup);
  return c;
}

// `grow` > 0 draws the part that much larger all round in `outline` instead (the outline pass).
void draw_part(WorldPainter& p, const Look_Part& part, const Look_Definition& look, const Look_Pose& pose,
               const Placer& place, float grow = 0, Color outline = {}) {
  const float r = pose.radius;
  Vec2 move = channel_offset(part, pose);
  Vec2 at = part.at, size = part.size;
  if (part.channel == Look_Channel::SPIN) at = part.by + rotated(at - part.by, pose.time * part.speed + part.phase);
  if (part.channel == Look_Channel::SQUASH) {
    float s = 1 + part.amount * std::sin(pose.time * part.speed + part.phase);
    size = {size.x * s, size.y / s};
  }
  if (part.channel == Look_Channel::CHARGE) {
    if (pose.windup <= 0) return;
    size = size * pose.windup;
  }
  if (part.moving_point < 0) at = at + move;
  const bool outlining = grow > 0;
  Color colour = outlining ? outline : part_colour(part, look, pose);
  std::array<Vec2, Look_Part::kMaxPoints> pts;
  Vec2 middle{};
  for (size_t i = 0; i < part.point_count; ++i) {
    pts[i] =
        place(part.points[i] + (part.moving_point < 0 || static_cast<int>(i) == part.moving_point ? move : Vec2{}));
    middle += pts[i] / static_cast<float>(part.point_count);
  }
  // A polygon grows about its middle: each corner moves out by `grow`.
  if (outlining && part.shape == Look_Shape::POLYGON)
    for (size_t i = 0; i < part.point_count; ++i) pts[i] = pts[i] + (pts[i] - middle).normalized() * (grow * 1.4f);
  const float g = grow;
  switch (part.shape) {
    case Look_Shape::CIRCLE: p.circle(place(at), size.x * r + g, colour); break;
    case Look_Shape::ELLIPSE: p.ellipse(place(at), size * r + Vec2{g, g}, colour); break;
    case Look_Shape::BOX: p.rect(place(at), size * r + Vec2{2 * g, 2 * g}, colour, part.width * r + g); break;
    case Look_Shape::POLYGON: p.polygon(std::span<const Vec2>(pts.data(), part.point_count), colour); break;
    case Look_Shape::LINE: p.line(pts[0], pts[1], part.width * r + 2 * g, colour); break;
    case Look_Shape::CAPSULE: p.capsule(pts[0], pts[1], part.width * r + g, colour); break;
    case Look_Shape::RING: p.circle_outline(place(at), size.x * r, colour, part.width * r + 2 * g); break;
    case Look_Shape::EYE:
      if (outlining) {
        p.circle(place(at), size.x * r + g, colour);
        break;
      }
      // The iris looks forward on both sides of a mirrored pair.
      p.circle(place(at), size.x * r, Color::white());
      p.circle(place(at) + Vec2{-0.3f * size.x * r, 0}, 0.55f * size.x * r, colour);
      break;
  }
}

}  // namespace

void draw_creature(WorldPainter& p, const Look_Definition& look, const Look_Pose& pose) {
  const float r = pose.radius;
  Vec2 centre{0, pose.feet_at_origin ? r : 0.f};
  centre.y += look.bob_amount * r * std::sin(pose.time * look.bob_speed);
  // The body tips forward (to -x) about its feet, or about its centre when it flies.
  float lean = look.lean * engine::kDegToRad * std::clamp(pose.windup, 0.f, 1.f);
  Vec2 pivot{0, pose.feet_at_origin ? 0.f : centre.y};
  const Placer ahead{r, 1, std::cos(lean), std::sin(lean), centre, pivot};
  Placer mirrored = ahead;
  mirrored.side = -1;
  // First the whole figure a little larger in a dark rim, so every kind stands out from any
  // backdrop, pale or dark, then the figure over it.
  const float pixel = 1.f / std::max(p.to_pixels(1), 1e-3f);
  const float grow = std::max(kOutlinePixels * pixel, 0.02f * r);
  const Color rim = mix(look.dark_colour, Color::rgb(10, 8, 14), 0.6f).with_alpha(pose.tint.a);
  for (const Look_Part& part : look.parts) {
    draw_part(p, part, look, pose, ahead, grow, rim);
    if (part.mirror) draw_part(p, part, look, pose, mirrored, grow, rim);
  }
  for (const Look_Part& part : look.parts) {
    draw_part(p, part, look, pose, ahead);
    if (part.mirror) draw_part(p, part, look, pose, mirrored);
  }
}

float CreatureLook::windup() const {
  const Enemy* e = telegraph_source;
  if (!e) return 0;
  // How far along the wait is of `left` out of `span` seconds.
  auto along = [](float left, float span) { return std::clamp(1.f - left / std::max(span, 1e-4f), 0.f, 1.f); };
  float shot = e->time_to_shoot > 0 ? along(e->time_to_shoot, e->time_shoot_counter) : 0.f;
  float dash = e->in_charge && e->charger_count >= 0 ? along(e->charger_count, e->time_to_charger) : 0.f;
  return std::max(shot, dash);
}

void CreatureLook::draw(WorldPainter& p) {
  // Legs swing with the ground covered, so a standing walker stands still.
  float x = transform().position().x;
  if (placed_) stride_ += std::fabs(x - last_x_);
  last_x_ = x;
  placed_ = true;
  Look_Pose pose{radius_, feet_, static_cast<float>(engine::Time::time()), stride_, windup(), tint};
  draw_creature(p, *look_, pose);
}

}  // namespace vorlash
