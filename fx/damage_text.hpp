#pragma once
// A floating number that pops up where damage or healing happened, rises, shrinks and goes back
// to the pool that handed it out. Green for heals, white for damage and notices.
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class Damage_Text : public engine::Look {
 public:
  engine::Curve scale_curve{{0, 0}, {0.12f, 1.3f}, {0.25f, 1}, {0.63f, 0}};
  engine::Curve position_curve{{0, 0}, {0.5f, 0.14f}, {1.5f, 0.2f}};
  float speed = 1;
  float speed_position = 1;
  engine::Transform* m_transform = nullptr;
  std::string m_text;
  engine::Vec3 start_pos{};
  float start_time = 0;
  float duration_time = 1;

  void awake() override;
  void update() override;
  void draw(engine::WorldPainter& painter) override;

  // Shows `damage` (the part before the first "."); green when is_damage is true.
  void init(engine::Vec3 position, const std::string& damage, bool is_damage);
  bool shown() const { return object().active_self(); }

  using Pool = std::vector<engine::Ref<Damage_Text>>;
  // Where the text goes back when it has faded; the pool's owner sets it when handing it out.
  Pool* home_pool = nullptr;

 private:
  engine::Color color_ = engine::Color::white();
  float scale_ = 0;
};

// The "Damage_Text" template: an inactive object with a Damage_Text.
void register_damage_text_template();

}  // namespace vorlash
