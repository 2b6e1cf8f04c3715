#pragma once
// What the special behaviours look for: the hero or its decoy along an enemy's facing, and the
// ground below a point.
#include <cstdint>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class Enemy;

constexpr uint32_t kPlayerMask = engine::layer_bit(engine::kLayerPlayer);
constexpr uint32_t kDecoyMask = engine::layer_bit(engine::kLayerDecoy);
constexpr uint32_t kGroundMask = engine::layer_bit(engine::kLayerGround);
constexpr uint32_t kPlatformMask = engine::layer_bit(engine::kLayerPlatform);

// The hero's decoy while it stands, else null.
engine::Object* standing_decoy();

enum class Sighted : uint8_t { Nothing, Player, Decoy };

// What a ray from the enemy's eye line along its facing meets first among `mask` (the decoy's layer
// is added while a decoy stands): the hero, the decoy, or something else that hides them.
Sighted look_ahead(const Enemy& e, float length, uint32_t mask);

// The first point of `mask` straight below `from` within `length`, or nothing.
std::optional<engine::Vec3> ground_below(engine::Vec3 from, float length, uint32_t mask);

}  // namespace vorlash
