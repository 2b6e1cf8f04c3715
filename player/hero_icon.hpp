#pragma once
// The game's icon: the hero jumping off a board with the gun raised, on an evening-sky badge. The
// desktop's icons (tools/icon) and the window's own are this one picture.
#include "engine/render/image.hpp"
#include "engine/render/renderer.hpp"

namespace vorlash {

// Draws the icon over the square from (0, 0) to (side, side) of the output.
void draw_hero_icon(engine::Renderer& renderer, float side);
// The icon as a `side` × `side` picture with smooth edges (drawn larger and shrunk), transparent
// round the badge; empty when no off-screen renderer could be made.
engine::Image hero_icon_image(int side);

}  // namespace vorlash
