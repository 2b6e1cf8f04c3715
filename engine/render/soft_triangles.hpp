#pragma once
// Fills triangles straight into a 32-bit surface, the way the software renderer would with
// SDL_BLENDMODE_BLEND: colours interpolated between the vertices, pixel centres inside the
// triangle covered, edges shared by two triangles covered once. SDL's own software path builds a
// temporary surface for every blended triangle, so a frame of shapes went to the heap hundreds of
// times; this touches nothing but the target.
#include <SDL.h>

namespace engine {

// `indices` may be null (then every three vertices make a triangle). Only pixels inside `clip`
// change. The surface must be SDL_PIXELFORMAT_ARGB8888 and need no locking.
void fill_triangles(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* vertices, int vertex_count,
                    const int* indices, int index_count);

}  // namespace engine
