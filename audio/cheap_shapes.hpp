#pragma once
// Discs, rings and capsules with as few sides as keep the outline within `error` pixels of the
// true curve. The painter's own circles are built to stay smooth at any size; a figure, a shot or a
// coin a few pixels across spends a dozen triangles on them that nobody can see, and a tiled
// software rasteriser pays for every triangle. Points straddle the curve, half in and half out, so
// the area stays the circle's.
#include "engine/view/look.hpp"

namespace vorlash::cheap {

// For shapes that must look round: within half a pixel, the step of the pixel grid itself.
inline constexpr float kSharp = 0.5f;
// For the shapes the eye rests on, a face.
inline constexpr float kFine = 0.3f;
// For soft glows, puffs and fading effects, whose edge nobody follows.
inline constexpr float kSoft = 0.75f;

// Sides of a full circle of `radius_px`, even (left and right look alike), at least six.
int sides(float radius_px, float error_px);

// A filled circle, round on screen as the painter's own circles are, `radius` scaled by the
// frame as a whole.
void disc(engine::WorldPainter& p, engine::Vec2 centre, float radius, engine::Color colour, float error_px = kSharp);
// A filled ellipse, its radii along the frame's axes and scaled with them, as the painter's are.
void disc(engine::WorldPainter& p, engine::Vec2 centre, engine::Vec2 radii, engine::Color colour,
          float error_px = kSharp);
// A ring whose outer edge is `radius`, `thickness` wide inward (at least a pixel), round on screen.
void ring(engine::WorldPainter& p, engine::Vec2 centre, float radius, float thickness, engine::Color colour,
          float error_px = kSharp);
// Every point within `radius` of the segment a-b on screen: two half discs and the band between.
void capsule(engine::WorldPainter& p, engine::Vec2 a, engine::Vec2 b, float radius, engine::Color colour,
             float error_px = kSharp);

}  // namespace vorlash::cheap
