#pragma once
// A dropped coin: tossed up when its enemy dies, resting on the room's floor while enemies remain,
// then flying to the hero once the room is clear. Only a picture: the room's gold is paid by the
// clear.
#include "engine/core/math.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class Droppable_Movement : public engine::Component {
 public:
  static constexpr float kFlySpeed = 16;  // units per second toward the hero

  engine::Vec2 dp{};
  bool moving_to_player = false;
  engine::Transform* m_transform = nullptr;

  void start() override;
  void update() override;
};

class CoinLook : public engine::Look {
 public:
  void draw(engine::WorldPainter& p) override;
};

// Registers the "coin" template.
void register_coin_template();

}  // namespace vorlash
