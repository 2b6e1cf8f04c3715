#pragma once
// A floating number that pops up where damage or healing happened, rises, settles and goes back
// to the pool that handed it out. Each kind of number keeps one colour: white for damage dealt to
// enemies and for notices, orange and larger for critical hits, green for heals, red for damage the
// hero takes. It pops large, settles at a size that stays legible on small screens, and is kept
// inside the view.
#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

enum class DamageStyle : uint8_t { Damage, Heal, Hurt, Crit };

class Damage_Text : public engine::Look {
 public:
  // Settled height: at least this many pixels, however far the camera stands.
  static constexpr float kMinPixels = 17;
  static constexpr float kHeight = 0.5f;  // world units, settled

  engine::Curve scale_curve{{0, 0}, {0.07f, 1.6f}, {0.2f, 1}, {0.65f, 1}, {0.8f, 0}};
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

  // Shows `damage` (the part before the first "."); green when is_damage is true, else white
  // (or the critical style while a CritScope stands).
  void init(engine::Vec3 position, const std::string& damage, bool is_damage);
  void init(engine::Vec3 position, const std::string& damage, DamageStyle style);
  bool shown() const { return object().active_self(); }
  DamageStyle style() const { return style_; }
  static engine::Color colour_of(DamageStyle style);

  // While one stands, white numbers are shown as critical hits: the weapon raises one around a
  // critical hit, so the number the enemy shows for it reads as one.
  struct CritScope {
    CritScope() { ++depth_; }
    ~CritScope() { --depth_; }
    CritScope(const CritScope&) = delete;
    CritScope& operator=(const CritScope&) = delete;
  };

  using Pool = std::vector<engine::Ref<Damage_Text>>;
  // Where the text goes back when it has faded; the pool's owner sets it when handing it out.
  Pool* home_pool = nullptr;

 private:
  static inline int depth_ = 0;
  DamageStyle style_ = DamageStyle::Damage;
  float scale_ = 0;
};

// The "Damage_Text" template: an inactive object with a Damage_Text.
void register_damage_text_template();

}  // namespace vorlash
