#pragma once
// The in-run screens as the run code below reaches them, one implementation per interface, each
// living for the whole process and forwarding to the screen of the run in play by weak handle:
// the HUD and the two level-up screens live on the hero rig (a new one every run), the pause,
// revive and power screens on their own canvas. Where no screen is up the work is still done
// the way play needs it (the experience is granted at once, a death ends the run), never
// dropped. The program binds these at start-up.
#include <array>
#include <cstdint>

#include "engine/scene/object.hpp"
#include "game/offer_screens.hpp"
#include "game/power_bar.hpp"
#include "game/run_hud.hpp"
#include "game/run_stops.hpp"

namespace vorlash {

class HUD;
class LevelUpScreen;
struct RunUi;

// Who opened an offer; the report counts them.
enum class OfferSource : uint8_t { Start, LevelUp, Angel, Merchant, Count };

class OfferScreensOnRig final : public OfferScreens {
 public:
  void open_starting_perk() override;
  void open_level_ups(int count) override;
  void open_angel() override;
  void open_merchant() override;
  bool level_up_open() const override;

  // The screens of the rig just built.
  void attach(const RunUi& ui);
  // Offers opened in the process, by who opened them.
  int32_t offers(OfferSource source) const { return offers_[static_cast<size_t>(source)]; }

 private:
  LevelUpScreen* level_up_screen(const char* asked_for) const;
  void count(OfferSource source, int32_t n = 1) { offers_[static_cast<size_t>(source)] += n; }

  engine::Ref<LevelUpScreen> level_up_;
  engine::Ref<LevelUpScreen> merchant_;
  std::array<int32_t, static_cast<size_t>(OfferSource::Count)> offers_{};
};

class HudOnRig final : public RunHud {
 public:
  void show_health(float fraction) override;
  void show_health_steps(float steps) override;
  void play_xp_gain(int32_t level_ups, float fraction) override;
  void play_gold_gain(int32_t total) override;
  void finish_xp_gain() override;
  void finish_gold_gain() override;

  void attach(const RunUi& ui);

 private:
  engine::Ref<HUD> hud_;
};

class PowerBarOnScreen final : public PowerBar {
 public:
  void show(bool shown) override;
  void refresh() override;
  void show_tutorial(int32_t power) override;
  bool press(int32_t power) override;
};

class RunStopsOnScreen final : public RunStops {
 public:
  bool pause(bool paused) override;
  void open_revive(bool show_ad) override;
};

// The process's implementations; build_run_ui attaches each rig's screens to them.
struct RunScreenBindings {
  OfferScreensOnRig offers;
  HudOnRig hud;
  PowerBarOnScreen powers;
  RunStopsOnScreen stops;
};
RunScreenBindings& run_screen_bindings();

}  // namespace vorlash
