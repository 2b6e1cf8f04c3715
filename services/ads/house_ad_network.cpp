/*
 * Simulates an ad network with two slots, one for interstitials and one for rewarded videos, each
 * moving from idle to loading to ready. step() counts the loading times down, and showing an ad
 * empties its slot and opens the bound AdScreen. An interstitial reports its events as soon as the
 * screen opens, while a video's outcome waits for the screen to call ad_closed(). Videos reload by
 * themselves; an interstitial must be requested each time.
 */
#include "services/ads/house_ad_network.hpp"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"

namespace vorlash {

std::optional<AdFill> parse_ad_fill(std::string_view text) {
  if (text == "fill") return AdFill::Fill;
  if (text == "none") return AdFill::None;
  if (text == "fail") return AdFill::Fail;
  if (text == "slow") return AdFill::Slow;
  return std::nullopt;
}

std::string_view to_string(AdFill fill) {
  switch (fill) {
    case AdFill::Fill: return "fill";
    case AdFill::None: return "none";
    case AdFill::Fail: return "fail";
    case AdFill::Slow: return "slow";
  }
  return "fill";
}

HouseAdSettings house_ad_settings_from(const std::optional<std::string>& flag, std::string& error) {
  HouseAdSettings s;
  error.clear();
  const char* env = std::getenv(kAdsEnv);
  std::optional<std::string> mode = flag;
  // An empty variable counts as unset, but an empty flag is still a given value and ends in the
  // error below.
  if (!mode && env && *env) mode = env;
  if (mode) {
    if (std::optional<AdFill> fill = parse_ad_fill(*mode))
      s.fill = *fill;
    else
      error = fmt::format("{} \"{}\": the ad fill is fill, none, fail or slow", flag ? "--ads" : kAdsEnv, *mode);
  }
  if (const char* load = std::getenv(kAdLoadSecondsEnv); load && *load) {
    char* end = nullptr;
    const double seconds = std::strtod(load, &end);
    // The whole text must be a number: "2" passes, "2s" leaves `end` on the "s" and is refused, as
    // are infinity and NaN.
    if (end && *end == '\0' && std::isfinite(seconds) && seconds >= 0 && seconds <= 600) {
      // Both times are set, so the override holds in slow mode too.
      s.load_seconds = s.slow_load_seconds = seconds;
    } else if (error.empty()) {
      // An error about the fill mode is kept rather than replaced by this one.
      error = fmt::format("{} \"{}\": the loading time is a number of seconds from 0 to 600", kAdLoadSecondsEnv, load);
    }
  }
  return s;
}

void HouseAdNetwork::initialise(const AdNetworkSetup& setup) {
  setup_ = setup;
  initialised_ = true;
  engine::Log::infof("ADS: house network ({}) for units {} and {}", to_string(settings_.fill), setup.rewarded_unit,
                     setup.interstitial_unit);
  // A video is asked for at once, so the first death already finds one.
  start_loading(rewarded_);
}

void HouseAdNetwork::start_loading(Slot& slot) {
  // A repeated request neither restarts a running countdown nor throws away an ad that is ready.
  if (slot.state != Slot::Idle) return;
  slot.state = Slot::Loading;
  slot.left = settings_.fill == AdFill::Slow ? settings_.slow_load_seconds : settings_.load_seconds;
}

void HouseAdNetwork::load_interstitial() {
  if (initialised_) start_loading(interstitial_);
}

bool HouseAdNetwork::advance(Slot& slot, double dt) {
  if (slot.state != Slot::Loading) return false;
  // With 0.5 seconds to load and steps of 0.2, `left` goes 0.3, 0.1, -0.1, so the third step
  // answers the load.
  slot.left -= dt;
  if (slot.left > 0) return false;
  // Without fill a load is answered with nothing; the next request tries again.
  slot.state = settings_.fill == AdFill::None ? Slot::Idle : Slot::Ready;
  return slot.state == Slot::Ready;
}

void HouseAdNetwork::step(double unscaled_dt) {
  if (!initialised_ || paused_) return;
  if (advance(interstitial_, unscaled_dt) && listener_) listener_->interstitial_ready();
  advance(rewarded_, unscaled_dt);
  // The next video loads only after the current one has closed. In the none mode an unanswered
  // load is not repeated here, which would only restart the countdown endlessly.
  if (rewarded_.state == Slot::Idle && !showing_rewarded_ && settings_.fill != AdFill::None) start_loading(rewarded_);
}

bool HouseAdNetwork::show(AdFormat format, const std::string& placement) {
  if (settings_.fill == AdFill::Fail || !engine::Bound<AdScreen>::is_bound()) return false;
  AdShowing showing{.format = format,
                    .placement = placement,
                    .creative = creative_,
                    .closable_after = settings_.interstitial_closable_after,
                    .video_seconds = settings_.rewarded_seconds};
  if (!engine::Bound<AdScreen>::get().open(showing, *this)) return false;
  // Only an ad that really opened uses up a creative and counts as a show.
  ++creative_;
  ++shows_;
  return true;
}

void HouseAdNetwork::show_interstitial(const std::string& placement) {
  const bool ready = interstitial_.state == Slot::Ready;
  // The slot is emptied before the outcome is known, so a failed show needs a new load as well.
  interstitial_.state = Slot::Idle;
  if (!ready || !show(AdFormat::Interstitial, placement)) {
    if (listener_) listener_->interstitial_failed();
    return;
  }
  if (!listener_) return;
  // The impression first: it still finds the ad call that the shown event ends.
  listener_->impression({std::string(kHouseNetworkName), 0.0, placement});
  listener_->interstitial_shown();
}

void HouseAdNetwork::show_rewarded(const std::string& placement) {
  const bool ready = rewarded_.state == Slot::Ready;
  rewarded_.state = Slot::Idle;
  if (!ready || !show(AdFormat::Rewarded, placement)) {
    if (listener_) listener_->rewarded_failed();
    return;
  }
  // Tells ad_closed() that the closing screen was a video, and holds back the reload in step().
  showing_rewarded_ = true;
  if (listener_) listener_->impression({std::string(kHouseNetworkName), 0.0, placement});
}

void HouseAdNetwork::ad_closed(bool watched_to_end) {
  if (!showing_rewarded_) return;  // an interstitial: its events came when it was shown
  // Cleared even without a listener, since otherwise step() would never load another video.
  showing_rewarded_ = false;
  if (!listener_) return;
  if (watched_to_end)
    listener_->rewarded_granted();
  else
    listener_->rewarded_closed_without_reward();
}

}  // namespace vorlash
