#include "bot/undead_watch.hpp"

#include <algorithm>

#include "combat/sight.hpp"
#include "enemies/enemy.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

namespace {
// Of its rising time, the share the rest of the fight may take after an undead falls: the aim
// turns, shots fly and the hero dodges on the way.
constexpr float kRiseShare = 0.5f;
// An undead with what about this much shooting takes left is spared: the shots in flight and the
// walk out of its sight still hit it.
constexpr float kSpareSeconds = 1.5f;
// How fast the damage estimate follows the room (per aiming second).
constexpr float kDpsRate = 0.3f;

const Enemy* undead_enemy(const Unit* u) {
  const auto* e = dynamic_cast<const Enemy*>(u);
  return e && e->verify_has_behavior(UNDEAD) ? e : nullptr;
}
}  // namespace

void UndeadWatch::begin_room() {
  float dps = dps_;
  *this = {};
  dps_ = dps;  // the hero's gun does not change between rooms
}

float UndeadWatch::health_of(const Unit& u) const {
  const auto* e = dynamic_cast<const Enemy*>(&u);
  return e ? e->health + static_cast<float>(e->quantity_armor) : 0.f;
}

void UndeadWatch::look(double time_now, float dt, bool aiming) {
  now_ = time_now;
  // A fall seen while others stand will rise; a room left empty calls every rise off.
  for (const Watched& w : undead_)
    if (!w.unit || !w.unit->is_alive()) rises_.push_back(time_now + w.revive);
  std::erase_if(undead_, [](const Watched& w) { return !w.unit || !w.unit->is_alive(); });
  std::erase_if(rises_, [&](double at) { return at <= time_now; });
  living_undead_ = living_ = 0;
  standing_health_ = 0;
  for (const auto& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    ++living_;
    standing_health_ += health_of(*u);
    const Enemy* e = undead_enemy(u);
    if (!e) continue;
    ++living_undead_;
    if (!watched(u)) undead_.push_back({ref, e->time_to_revive});
  }
  if (living_ == 0) rises_.clear();
  // Health lost between two looks with no newcomer is the hero's doing.
  if (aiming && dt > 0 && living_ <= last_living_ && standing_health_ <= last_health_) {
    float rate = (last_health_ - standing_health_) / dt;
    float k = std::min(1.f, kDpsRate * dt);
    dps_ = std::max(50.f, dps_ + k * (rate - dps_));
  }
  last_health_ = standing_health_;
  last_living_ = living_;
}

const UndeadWatch::Watched* UndeadWatch::watched(const Unit* u) const {
  for (const Watched& w : undead_)
    if (w.unit.get() == u) return &w;
  return nullptr;
}

float UndeadWatch::window(float revive) const {
  for (double at : rises_) revive = std::min(revive, static_cast<float>(at - now_));
  return revive * kRiseShare;
}

bool UndeadWatch::may_fall(const Unit& u, float revive) const {
  return standing_health_ - health_of(u) <= dps_ * window(revive);
}

bool UndeadWatch::finishing() const {
  if (living_undead_ == 0 && rises_.empty()) return false;
  float revive = 1e9f;
  for (const Watched& w : undead_) revive = std::min(revive, w.revive);
  return standing_health_ <= dps_ * window(revive);
}

bool UndeadWatch::spare(const Unit* target) const {
  const Watched* w = watched(target);
  if (!w || !target->is_alive()) return false;
  return health_of(*target) <= dps_ * kSpareSeconds && !may_fall(*target, w->revive);
}

int UndeadWatch::rank(engine::Vec2 feet) const {
  if (!any()) return 0;
  const engine::Vec3 at{feet.x, feet.y, 0};
  const Unit* target = nearest_visible_enemy(at);
  if (spare(target)) return static_cast<int>(living_) + 2;
  if (!finishing()) return watched(target) ? 1 : 0;
  int unseen = 0;
  for (const auto& ref : GI::level.enemys)
    if (Unit* u = ref.get(); u && u->is_alive() && !sees_enemy(at, *u)) ++unseen;
  return unseen;
}

}  // namespace vorlash
