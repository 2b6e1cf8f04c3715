/*
 * Stands between code that wants an ad and the bound ad network. A play request stores its
 * callbacks and the current call, then asks the network to show; the network answers later through
 * Events, which passes the answer to the matching Throw method. Those methods take the stored
 * callbacks out, clear the shared state and only then run them. An interstitial that is not ready
 * is loaded and shown when it arrives, while a rewarded video must be available at the moment of
 * the request.
 */
#include "services/ad_manager.hpp"

#include <utility>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "services/ads/ad_network.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

// Fetched on each call and never kept, so a network bound later is picked up.
AdNetwork& network() { return engine::Bound<AdNetwork>::get(); }

struct State {
  bool show_when_ready = false;  // the handler on the interstitial-ready event
  bool stale_rewards = false;    // the callbacks left by a video closed before its end
};

State& state() {
  static State s;
  return s;
}

// The lists are emptied before the callbacks run, so a callback may ask for the next ad.
void run(const std::vector<AdManager::Callback>& callbacks) {
  for (const auto& callback : callbacks)
    if (callback) callback();
}

class Events : public AdNetworkListener {
 public:
  // Preloaded interstitials raise this event too, so only a waiting PlayInterstitial, marked by
  // the flag, leads to a show. The flag is cleared first so that one request shows one ad.
  void interstitial_ready() override {
    if (!state().show_when_ready) return;
    state().show_when_ready = false;
    network().show_interstitial(AdManager::currentAdCall.adOrigin);
  }
  void interstitial_shown() override { AdManager::ThrowInterstitialCallbacks(); }
  void interstitial_failed() override { AdManager::ThrowInterstitialCallbacks(); }
  void rewarded_granted() override { AdManager::ThrowRewardCallbacks(); }
  void rewarded_failed() override { AdManager::ThrowRewardFailCallbacks(); }
  void rewarded_closed_without_reward() override {
    engine::Log::infof("Rewarded video for '{}' closed before its end: no reward", AdManager::currentAdCall.adOrigin);
    // The callbacks are only marked here, not removed: a grant that still arrives after the close
    // runs them, and otherwise the next request drops them.
    state().stale_rewards = true;
    AdManager::ResetCurrentAdCall();
  }
  void impression(const AdImpressionInfo& info) override {
    // Filled by position, so the order must follow AdImpressionData: id, type, location, network,
    // revenue, placement. Swapping two of the strings would still compile.
    AdImpressionData data{new_service_guid(),
                          AdManager::currentAdCall.adType,
                          AdManager::currentAdCall.adOrigin,
                          info.network,
                          info.revenue,
                          info.placement};
    AdManager::ThrowAdImpressions(data);
  }
};

Events& events() {
  static Events e;
  return e;
}

}  // namespace

void AdManager::Initialize() {
  // The listener is a function-local static, so the pointer stays valid after this call returns.
  network().set_listener(&events());
  initialized = true;
  engine::Log::info("AdManager initialized sucessfully.");
}

void AdManager::LoadInterstitial() {
  if (!network().interstitial_ready()) network().load_interstitial();
}

void AdManager::PlayInterstitial(const std::string& adOrigin, Callback callback) {
  // Stored before the network is asked, because it may answer from inside the show call.
  interstitialCallbacks.push_back(std::move(callback));
  currentAdCall = {adOrigin, "Interstitial"};
  if (network().interstitial_ready()) {
    network().show_interstitial(adOrigin);
    return;
  }
  // Set before loading, so a ready event raised during the load call is not missed.
  state().show_when_ready = true;
  network().load_interstitial();
}

void AdManager::CancelInterstitial() {
  // A rewarded video may be the current call, and its record must survive the cancel.
  if (currentAdCall.adType == "Interstitial") ResetCurrentAdCall();
  UnregisterInterstitialCallbacks();
}

bool AdManager::rewarded_video_available() { return network().rewarded_available(); }

void AdManager::PlayRewardedVideo(const std::string& adOrigin, Callback rewardCallback, Callback failCallback) {
  if (!network().rewarded_available()) {
    engine::Log::infof("Ads: no rewarded video for '{}'", adOrigin);
    return;
  }
  // Reached only when a video is available, so a refused request leaves old callbacks and mark
  // alone. The exchange clears the mark either way. Without the mark, callbacks of earlier
  // requests stay and share the next reward.
  if (std::exchange(state().stale_rewards, false) && !rewardCallbacks.empty()) {
    engine::Log::infof("Ads: {} callbacks of an unfinished video dropped", rewardCallbacks.size());
    UnregisterRewardCallbacks();
  }
  if (rewardCallback) rewardCallbacks.push_back(std::move(rewardCallback));
  if (failCallback) rewardFailCallbacks.push_back(std::move(failCallback));
  currentAdCall = {adOrigin, "Rewarded Video"};
  network().show_rewarded(adOrigin);
}

void AdManager::RegisterAdImpressionListener(ImpressionListener listener) {
  adImpressionCallback.push_back(std::move(listener));
}

void AdManager::ThrowInterstitialCallbacks() {
  // Taken out before the clearing below would destroy them. By the time they run, ad_in_progress
  // is already false and the lists are empty, so what a callback registers for its own ad is kept.
  std::vector<Callback> callbacks = std::move(interstitialCallbacks);
  ResetCurrentAdCall();
  UnregisterInterstitialCallbacks();
  run(callbacks);
}

void AdManager::UnregisterInterstitialCallbacks() {
  state().show_when_ready = false;
  interstitialCallbacks.clear();
}

// Runs the reward callbacks and discards the waiting fail callbacks; ThrowRewardFailCallbacks does
// the reverse. One answer thus settles all requests stored so far.
void AdManager::ThrowRewardCallbacks() {
  std::vector<Callback> callbacks = std::move(rewardCallbacks);
  state().stale_rewards = false;
  ResetCurrentAdCall();
  UnregisterRewardCallbacks();
  run(callbacks);
}

void AdManager::ThrowRewardFailCallbacks() {
  std::vector<Callback> callbacks = std::move(rewardFailCallbacks);
  state().stale_rewards = false;
  ResetCurrentAdCall();
  UnregisterRewardCallbacks();
  run(callbacks);
}

void AdManager::UnregisterRewardCallbacks() {
  rewardCallbacks.clear();
  rewardFailCallbacks.clear();
}

void AdManager::ResetCurrentAdCall() { currentAdCall = {}; }

void AdManager::ThrowAdImpressions(const AdImpressionData& impression) {
  engine::Log::infof("Ad Impression '{}' throw.\n AdLocation: {}\n AdType: {}.\n AdNetwork: {}.",
                     impression.adImpressionID, impression.adLocation, impression.adType, impression.adNetwork);
  // A listener may register another; those hear the next impression.
  const std::vector<ImpressionListener> listeners = adImpressionCallback;
  for (const auto& listener : listeners)
    if (listener) listener(impression);
}

// Puts every static back to its starting value. The network is touched only if one is bound, so
// this can also run before any binding. Initialize has to be called again afterwards to receive
// events.
void AdManager::reset() {
  if (engine::Bound<AdNetwork>::is_bound()) network().set_listener(nullptr);
  initialized = false;
  rewardCallbacks.clear();
  rewardFailCallbacks.clear();
  interstitialCallbacks.clear();
  adImpressionCallback.clear();
  currentAdCall = {};
  state() = State();
}

}  // namespace vorlash
