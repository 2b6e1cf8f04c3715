#include "fx/damage_text.hpp"

#include <algorithm>
#include <cmath>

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

engine::Color Damage_Text::colour_of(DamageStyle style) {
  switch (style) {
    case DamageStyle::Heal: return engine::Color::rgb(110, 240, 110);
    case DamageStyle::Hurt: return engine::Color::rgb(255, 72, 64);
    case DamageStyle::Crit: return engine::Color::rgb(255, 150, 40);
    case DamageStyle::Damage: break;
  }
  return engine::Color::white();
}

void Damage_Text::init(engine::Vec3 position, const std::string& damage, bool is_damage) {
  // Only a number reads as a critical hit; a notice ("Armored!") keeps its white.
  bool number = !damage.empty() && damage[0] >= '0' && damage[0] <= '9';
  init(position, damage,
       is_damage              ? DamageStyle::Heal
       : depth_ > 0 && number ? DamageStyle::Crit
                              : DamageStyle::Damage);
}

void Damage_Text::init(engine::Vec3 position, const std::string& damage, DamageStyle style) {
  if (is_destroyed()) return;
  m_text = damage.substr(0, damage.find('.'));
  // The hero's own numbers scatter by the clock: they are new to the game and must not move its
  // random source, which the other numbers have always drawn from.
  float t = static_cast<float>(engine::Time::time());
  engine::Vec2 jitter = style == DamageStyle::Hurt
                            ? engine::Vec2{0.3f * std::sin(t * 12.9898f), 0.15f * std::sin(t * 7.233f)}
                            : engine::Vec2{engine::Random::range(-0.3f, 0.3f), engine::Random::range(-0.3f, 0.3f)};
  start_pos = position + engine::Vec3{jitter.x, jitter.y, -1};
  style_ = style;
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
  const float ppu = std::max(painter.pixels_per_unit(), 1e-3f);
  // A few sizes only, in steps of whole pixels: the fonts cache a face per size, and a number that
  // grew and shrank smoothly (or with the camera's depth) would ask for a new one every frame. It
  // pops in two steps and fades out at its settled size.
  const float settled = std::max(std::round(kHeight * ppu / 4) * 4, kMinPixels);
  const float step = scale_ >= 1.4f ? 1.5f : scale_ >= 1.15f ? 1.25f : 1.f;
  const float big = style_ == DamageStyle::Crit ? 1.25f : 1.f;
  float pixels = std::round(settled * step * big);
  float height = pixels / ppu;
  const float fade = std::min(scale_, 1.f);
  // Kept inside the view: a number at the edge of the screen is moved in until it reads whole.
  engine::Vec2 at = transform().position().xy();
  engine::Rect view = painter.view_rect();
  engine::Vec2 half{height * 0.35f * static_cast<float>(m_text.size()) + height * 0.3f, height * 0.7f};
  engine::Vec2 inside{std::clamp(at.x, view.min.x + half.x, std::max(view.min.x + half.x, view.max.x - half.x)),
                      std::clamp(at.y, view.min.y + half.y, std::max(view.min.y + half.y, view.max.y - half.y))};
  engine::Vec2 shift = inside - at;
  const engine::Color colour = colour_of(style_).with_alpha(fade);
  engine::Color outline = engine::Color::rgb(20, 20, 30, static_cast<int>(230 * fade));
  const float o = std::max(height * 0.07f, 1.5f / ppu);
  // Two dark copies on the diagonal are outline enough, and each text drawn ends a batch of shapes.
  for (engine::Vec2 d : {engine::Vec2{o, -o}, engine::Vec2{-o, o}})
    painter.text(m_text, shift + d, height, outline, true);
  painter.text(m_text, shift, height, colour, true);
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
