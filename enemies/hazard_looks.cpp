// Hazards and the friendly figures of a room.
#include "enemies/hazard_looks.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/environment_object.hpp"
#include "engine/core/time.hpp"
#include "fx/comfort.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;
using engine::WorldPainter;

// Swings between -amount and +amount, once every 2 pi / speed seconds: about 3.1 for a speed of 2.
// It depends on game time alone, so figures of one kind bob in step.
float bob(float speed, float amount) { return amount * std::sin(static_cast<float>(engine::Time::time()) * speed); }

}  // namespace

// Later shapes cover earlier ones, so the order within a case matters. Only spikes use `rotation_`
// and only the gargoyle uses `mirrored_`. The switch has no default: a new Kind draws nothing
// until it gets a case.
void HazardLook::draw(WorldPainter& p) {
  const Color steel = Color::rgb(200, 204, 214), steel_dark = Color::rgb(110, 114, 126);
  switch (kind_) {
    case Kind::Spikes: {
      // Spikes slide out of a slot that stays put; a trap about to spring glows and its tips
      // show, so a player reads down, peeking and up at a glance.
      const auto* env = object().get_component<Environment_Object>();
      // Without an Environment_Object, or with one that doesn't move, the spikes are drawn fully
      // raised and never warn.
      bool moves = env && env->movement;
      float rise = moves ? env->rise() : 0;
      // The trap's own transform sinks, so its rise is taken off again to find the slot. Sunk by
      // 0.45 with up (0, 1), rise is -0.45 and the base lies 0.45 above the object.
      engine::Vec2 base = transform().position().xy() - (moves ? env->up_axis * rise : engine::Vec2{});
      p.set_frame(base, rotation_, {1, 1});
      bool warning = moves && env->state == Spike_State::ANT;
      bool up = !moves || env->state == Spike_State::UP;
      if (warning) {
        // Pulse stays within 0 to 1, which keeps the alpha between 90 and 210 and inside a
        // uint8_t.
        float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::time()) * 18);
        p.ellipse({0, 0.12f}, {0.75f, 0.3f}, Color::rgb(255, 90, 30, static_cast<uint8_t>(90 + 120 * pulse)));
      }
      // Tips follow the real position while colours follow the state, so a trap just switched to
      // UP is already steel while still climbing. Down gives 0.2, peeking 0.4, raised 0.65; the
      // floor of 0.12 keeps the tip above the spike's foot at 0.1.
      float tip = std::max(0.12f, 0.65f + rise);
      Color face = up ? steel : warning ? Color::rgb(235, 150, 120) : Color::rgb(120, 120, 128);
      Color shade = up ? steel_dark : Color::rgb(80, 80, 88);
      for (int i = 0; i < 3; ++i) {
        float x = -0.33f + 0.33f * i;
        // In high contrast every spike is edged in black, and its tip is red even while down.
        if (Comfort::high_contrast)
          p.polygon({Vec2{x - 0.2f, 0.06f}, Vec2{x + 0.2f, 0.06f}, Vec2{x, tip + 0.08f}}, Color::rgb(0, 0, 0));
        p.polygon({Vec2{x - 0.15f, 0.1f}, Vec2{x + 0.15f, 0.1f}, Vec2{x, tip}}, face);
        // Darkens the right half of the face just drawn.
        p.polygon({Vec2{x, 0.1f}, Vec2{x + 0.15f, 0.1f}, Vec2{x, tip}}, shade);
        if ((up && moves) || Comfort::high_contrast)
          p.polygon({Vec2{x - 0.05f, tip - 0.12f}, Vec2{x + 0.05f, tip - 0.12f}, Vec2{x, tip}},
                    Color::rgb(200, 30, 30));
      }
      // Painted after the spikes to hide their feet. It reaches up to 0.13, which also covers the
      // foot of a red tip at 0.08 when the trap is down.
      p.rect({0, 0.06f}, {1.05f, 0.14f}, moves ? Color::rgb(60, 50, 50) : steel_dark);
      // Yellow marks on the slot tell a moving trap from fixed spikes, even while it is raised.
      if (moves)
        for (int i = 0; i < 4; ++i) p.rect({-0.39f + 0.26f * i, 0.06f}, {0.12f, 0.14f}, Color::rgb(230, 190, 40));
      break;
    }
    case Kind::Hole: {
      // The glow lies wholly on the dark mouth: its mix with it is known, so it is opaque paint.
      const Color mouth = Color::rgb(10, 8, 16);
      p.ellipse({0, 0}, {1.0f, 0.35f}, mouth);
      p.ellipse({0, -0.05f}, {0.8f, 0.22f}, mix(mouth, Color::rgb(60, 10, 80), 200.f / 255.f));
      for (int i = 0; i < 3; ++i) {
        // Each mote climbs for 1.25 seconds, a third of a cycle apart from its neighbour. Its
        // radius reaches zero as `t` wraps, so the jump back to the bottom isn't seen.
        float t = static_cast<float>(std::fmod(engine::Time::time() * 0.8 + i * 0.33, 1.0));
        p.circle({-0.5f + 0.5f * i, -0.1f + t * 0.8f}, 0.06f * (1 - t), Color::rgb(190, 120, 255));
      }
      break;
    }
    case Kind::Web: {
      Color silk = Color::rgb(235, 235, 240, 220);
      p.circle({0, 0}, 0.85f, Color::rgb(235, 235, 240, 45));
      for (int i = 0; i < 8; ++i) {
        // Steps of about an eighth of a turn, in radians.
        float a = i * 0.785f;
        p.line({0, 0}, {0.9f * std::cos(a), 0.9f * std::sin(a)}, 0.03f, silk);
      }
      for (float r : {0.3f, 0.55f, 0.8f}) p.circle_outline({0, 0}, r, silk, 0.03f);
      break;
    }
    case Kind::Gargoyle: {
      // Multiplies the x of the snout, eye and flame, so one set of points serves both directions.
      float face = mirrored_ ? 1.f : -1.f;
      Color stone = Color::rgb(120, 112, 110), dark = Color::rgb(70, 64, 64);
      p.rect({0, 0}, {0.9f, 0.9f}, stone, 0.15f);
      p.polygon({Vec2{face * 0.45f, 0.2f}, Vec2{face * 0.8f, 0.05f}, Vec2{face * 0.45f, -0.25f}}, stone);
      p.polygon({Vec2{-0.35f, 0.45f}, Vec2{-0.15f, 0.45f}, Vec2{-0.3f, 0.75f}}, dark);
      p.polygon({Vec2{0.35f, 0.45f}, Vec2{0.15f, 0.45f}, Vec2{0.3f, 0.75f}}, dark);
      p.circle({face * 0.2f, 0.15f}, 0.09f, Color::rgb(255, 120, 40));
      // The flame covers the reach that burns, so the player sees how close is too close.
      float flick = 0.85f + 0.15f * std::sin(static_cast<float>(engine::Time::time()) * 12);
      // Only the height flickers; the far edge stays at 2.35 so the burning reach shown doesn't
      // waver.
      p.polygon({Vec2{face * 0.75f, 0.0f}, Vec2{face * 1.4f, 0.3f * flick}, Vec2{face * 2.35f, 0.16f * flick},
                 Vec2{face * 2.35f, -0.16f * flick}, Vec2{face * 1.4f, -0.3f * flick}},
                Color::rgb(255, 120, 30, 220));
      // The inner flame does flicker in length. With `flick` between 0.7 and 1 its tip moves
      // between 1.4 and 2.0, always beyond the points at 1.3, so the outline never folds back.
      p.polygon({Vec2{face * 0.75f, 0.0f}, Vec2{face * 1.3f, 0.15f * flick}, Vec2{face * 2.0f * flick, 0.05f},
                 Vec2{face * 2.0f * flick, -0.05f}, Vec2{face * 1.3f, -0.15f * flick}},
                Color::rgb(255, 230, 120));
      break;
    }
    case Kind::Angel:
    case Kind::GhostAngel: {
      bool ghost = kind_ == Kind::GhostAngel;
      Color robe = ghost ? Color::rgb(190, 220, 255, 150) : Color::rgb(250, 250, 255);
      Color wing = ghost ? Color::rgb(200, 230, 255, 110) : Color::rgb(255, 248, 220);
      // Every part hangs from `y`, so the figure floats as one piece. It ranges from 0.65 to 0.85,
      // and the hem at y - 0.7 dips at most 0.05 below the origin.
      float y = 0.75f + bob(2, 0.1f);
      p.circle({0, y + 0.1f}, 1.1f, Color::rgb(255, 240, 170, 50), engine::Roundness::Soft);
      // The sign mirrors one wing outline to the other side.
      for (float side : {-1.f, 1.f})
        p.polygon({Vec2{side * 0.15f, y + 0.3f}, Vec2{side * 1.0f, y + 0.9f}, Vec2{side * 0.95f, y + 0.1f},
                   Vec2{side * 0.4f, y - 0.3f}},
                  wing);
      p.polygon({Vec2{-0.35f, y - 0.7f}, Vec2{0.35f, y - 0.7f}, Vec2{0.15f, y + 0.3f}, Vec2{-0.15f, y + 0.3f}}, robe);
      p.circle({0, y + 0.5f}, 0.22f, ghost ? robe : Color::rgb(250, 214, 180));
      p.ellipse({0, y + 0.85f}, {0.22f, 0.06f}, Color::rgb(255, 220, 80));
      break;
    }
    case Kind::Merchant: {
      Color cloak = Color::rgb(120, 60, 140), pack = Color::rgb(150, 100, 60);
      p.rect({0.45f, 0.85f}, {0.55f, 0.8f}, pack, 0.1f);
      p.polygon({Vec2{-0.4f, 0}, Vec2{0.4f, 0}, Vec2{0.2f, 1.1f}, Vec2{-0.2f, 1.1f}}, cloak);
      p.circle({0, 1.3f}, 0.25f, Color::rgb(240, 200, 160));
      // Drawn over the head, the hat hides it from 1.35 up and leaves the eye at 1.3 just under
      // the brim.
      p.polygon({Vec2{-0.4f, 1.35f}, Vec2{0.4f, 1.35f}, Vec2{0, 1.9f}}, Color::rgb(90, 40, 110));
      p.circle({-0.08f, 1.3f}, 0.04f, Color::black());
      p.circle({-0.45f, 0.6f}, 0.16f, Color::rgb(255, 210, 60));
      p.text("?", {0, 2.2f}, 0.5f, Color::rgb(255, 230, 120), true);
      break;
    }
    case Kind::Dummy: {
      Color straw = Color::rgb(220, 190, 110);
      p.line({0, 0}, {0, 1.3f}, 0.1f, Color::rgb(120, 80, 50));
      p.rect({0, 0.85f}, {0.55f, 0.7f}, straw, 0.1f);
      p.circle({0, 1.4f}, 0.25f, straw);
      // A target ring centred on the body, which is also centred at 0.85.
      p.circle_outline({0, 0.85f}, 0.18f, Color::rgb(200, 40, 40), 0.05f);
      break;
    }
    case Kind::PhantomOrb: {
      // A pale wisp that bobs where its enemy fell: walking into it makes the hero intangible.
      float y = 0.5f + bob(3, 0.08f);
      // Painted from the widest, faintest disc to the small opaque core. The eyes must come last,
      // and they fit inside the core's radius of 0.16.
      p.circle({0, y}, 0.55f, Color::rgb(140, 190, 255, 60), engine::Roundness::Soft);
      p.circle({0, y}, 0.3f, Color::rgb(170, 210, 255, 200));
      p.circle({0, y}, 0.16f, Color::rgb(240, 248, 255));
      p.circle({-0.08f, y + 0.03f}, 0.04f, Color::rgb(40, 60, 110));
      p.circle({0.08f, y + 0.03f}, 0.04f, Color::rgb(40, 60, 110));
      break;
    }
  }
}

}  // namespace vorlash
