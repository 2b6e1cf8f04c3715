#include "fx/damage_text.hpp"

#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {

void Damage_Text::awake() {
  m_transform = &transform();
  float keys_time = 0;
  for (const engine::Curve::Key& k : scale_curve.keys()) keys_time += k.time;
  duration_time = 1 + keys_time;
  sorting_order = 1000;  // above the characters it belongs to
}

void Damage_Text::init(engine::Vec3 position, const std::string& damage, bool is_damage) {
  if (is_destroyed()) return;
  m_text = damage.substr(0, damage.find('.'));
  start_pos = position + engine::Vec3{engine::Random::range(-0.3f, 0.3f), engine::Random::range(-0.3f, 0.3f), -1};
  color_ = is_damage ? engine::Color::rgb(110, 240, 110) : engine::Color::white();
  start_time = static_cast<float>(engine::Time::time());
  transform().set_position(start_pos);
  transform().snap_interpolation();
  scale_ = scale_curve.evaluate(0);
  object().set_active(true);
}

void Damage_Text::update() {
  float s = static_cast<float>(engine::Time::time()) - start_time;
  scale_ = scale_curve.evaluate(speed * s);
  float rise = position_curve.evaluate(speed_position * s);
  transform().set_position(start_pos + engine::Vec3{2, 5, 0} * rise);
  if (s > duration_time) {
    if (home_pool) home_pool->push_back(this);
    object().set_active(false);
  }
}

void Damage_Text::draw(engine::WorldPainter& painter) {
  if (scale_ <= 0.01f || m_text.empty()) return;
  float height = 0.55f * scale_;
  engine::Color outline = engine::Color::rgb(20, 20, 30, static_cast<int>(220 * color_.a));
  for (engine::Vec2 d : {engine::Vec2{0.04f, -0.04f}, engine::Vec2{-0.04f, 0.04f}})
    painter.text(m_text, d, height, outline, true);
  painter.text(m_text, {0, 0}, height, color_, true);
}

void register_damage_text_template() {
  engine::AssetStore::instance().register_template("Damage_Text", [](engine::Vec3 position, engine::Transform* parent) {
    engine::Object* o = engine::create_object("Damage_Text", parent);
    o->transform().set_position(position);
    o->set_active(false);
    o->add_component<Damage_Text>();
    return o;
  });
}

}  // namespace vorlash
