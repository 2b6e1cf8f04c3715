#pragma once
// Scriptable stand-ins for the outside services, for in-process tests: recorders of what the game
// sent, an ad network that answers when the test says so, and a notification service that keeps
// its schedule in memory. TestBinding binds one for a scope and puts back what was bound before,
// so a test can replace the process-wide defaults (tests/support/default_services.cpp).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/binding.hpp"
#include "services/ads/ad_network.hpp"
#include "services/ads/ad_screen.hpp"
#include "services/analytics_service.hpp"
#include "services/notification_service.hpp"
#include "services/purchases/purchase_confirmation.hpp"
#include "services/purchases/store.hpp"
#include "services/settings/service_switchboard.hpp"

namespace vorlash::test_support {

template <class I>
class TestBinding {
 public:
  explicit TestBinding(I& impl) : impl_(impl) {
    if (engine::Bound<I>::is_bound()) previous_ = &engine::Bound<I>::get();
    engine::Bound<I>::bind(impl);
  }
  ~TestBinding() {
    engine::Bound<I>::unbind(impl_);
    if (previous_) engine::Bound<I>::bind(*previous_);
  }
  TestBinding(const TestBinding&) = delete;
  TestBinding& operator=(const TestBinding&) = delete;

 private:
  I& impl_;
  I* previous_ = nullptr;
};

struct SentEvent {
  std::string service;  // "analytics" or "attribution"
  std::string kind;     // event, user_property, level_up, tutorial_step, payment, ad_revenue
  std::string name;
  nlohmann::json body;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  std::vector<SentEvent> sent;
  void custom_event(std::string_view name, const nlohmann::json& parameters) override {
    sent.push_back({"analytics", "event", std::string(name), parameters});
  }
  void user_property(std::string_view name, const nlohmann::json& value) override {
    sent.push_back({"analytics", "user_property", std::string(name), value});
  }
  void level_up(int level) override { sent.push_back({"analytics", "level_up", "", level}); }
  void tutorial_step(int step) override { sent.push_back({"analytics", "tutorial_step", "", step}); }
  void payment(const std::string& order_id, double price, const std::string& product_id,
               const std::string& currency_code) override {
    sent.push_back(
        {"analytics", "payment", product_id, {{"order_id", order_id}, {"price", price}, {"currency", currency_code}}});
  }
  // The events (kind "event") of that name, oldest first.
  std::vector<nlohmann::json> events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const SentEvent& e : sent)
      if (e.kind == "event" && e.name == name) out.push_back(e.body);
    return out;
  }
};

class RecordingAttribution : public AttributionService {
 public:
  std::vector<SentEvent> sent;
  std::vector<AdRevenueRecord> revenue;
  void event(std::string_view name, const nlohmann::ordered_json& values) override {
    sent.push_back({"attribution", "event", std::string(name), nlohmann::json::parse(values.dump())});
    ordered.emplace_back(std::string(name), values);
  }
  void ad_revenue(const AdRevenueRecord& record) override { revenue.push_back(record); }
  std::vector<nlohmann::json> events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const SentEvent& e : sent)
      if (e.name == name) out.push_back(e.body);
    return out;
  }
  std::vector<std::pair<std::string, nlohmann::ordered_json>> ordered;  // with the keys in order
};

// An ad network whose ads are ready, shown and rewarded when the test says so.
class ScriptedAdNetwork : public AdNetwork {
 public:
  bool interstitial_is_ready = false;
  bool rewarded_is_available = false;
  bool shows_fail = false;
  bool rewards_when_shown = false;  // a video that pays as soon as it is shown
  int interstitial_loads = 0;
  std::vector<std::string> interstitials_shown, rewarded_shown;
  AdNetworkListener* listener = nullptr;
  AdNetworkSetup setup;
  bool paused = false;

  void initialise(const AdNetworkSetup& s) override { setup = s; }
  void set_listener(AdNetworkListener* l) override { listener = l; }
  bool interstitial_ready() const override { return interstitial_is_ready; }
  void load_interstitial() override { ++interstitial_loads; }
  void show_interstitial(const std::string& placement) override {
    interstitial_is_ready = false;
    if (!listener) return;
    if (shows_fail) return listener->interstitial_failed();
    interstitials_shown.push_back(placement);
    listener->impression({"scripted", 0.25, placement});
    listener->interstitial_shown();
  }
  bool rewarded_available() const override { return rewarded_is_available; }
  void show_rewarded(const std::string& placement) override {
    if (shows_fail && listener) return listener->rewarded_failed();
    rewarded_shown.push_back(placement);
    if (rewards_when_shown && listener) listener->rewarded_granted();
  }
  void set_paused(bool p) override { paused = p; }
  void step(double) override {}

  // What the network would report later.
  void become_ready() {
    interstitial_is_ready = true;
    if (listener) listener->interstitial_ready();
  }
  void grant() { listener->rewarded_granted(); }
  void fail_video() { listener->rewarded_failed(); }
  void close_early() { listener->rewarded_closed_without_reward(); }
};

class RecordingNotifications : public NotificationService {
 public:
  struct Scheduled {
    int32_t id;
    std::string channel;
    LocalNotification notification;
  };
  std::vector<NotificationChannel> channels;
  std::vector<Scheduled> scheduled;
  int displayed_clears = 0;
  int32_t next_id = 1;

  void register_channel(const NotificationChannel& channel) override {
    if (std::none_of(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; }))
      channels.push_back(channel);
  }
  int32_t schedule(const std::string& channel, const LocalNotification& n, std::optional<int32_t> id) override {
    const int32_t number = id ? *id : next_id++;
    cancel(number);
    scheduled.push_back({number, channel, n});
    return number;
  }
  bool is_scheduled(int32_t id) const override {
    return std::any_of(scheduled.begin(), scheduled.end(), [id](const auto& s) { return s.id == id; });
  }
  void cancel(int32_t id) override {
    scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(), [id](const auto& s) { return s.id == id; }),
                    scheduled.end());
  }
  void cancel_all_scheduled() override { scheduled.clear(); }
  void cancel_all_displayed() override { ++displayed_clears; }
};

// A screen with no room for an ad: every show it is asked for fails.
class NoAdScreen : public AdScreen {
 public:
  int asked = 0;
  bool open(const AdShowing&, AdScreenListener&) override {
    ++asked;
    return false;
  }
  bool is_open() const override { return false; }
};

// A store that answers as the test says: every product it is told to sell at $1.99 (an identifier
// left out is unknown to it), initialisation that fails with a reason, and purchases answered at
// once by `next` or held until the test pays, cancels or fails them.
class ScriptedStore : public Store {
 public:
  enum class Answer { Pay, Hold, Fail };
  std::optional<InitializationFailureReason> init_failure;
  std::vector<std::string> not_sold;  // identifiers the store does not know
  Answer next = Answer::Hold;
  PurchaseFailureReason failure = PurchaseFailureReason::UserCancelled;
  std::vector<StoreProduct> products;
  std::vector<std::string> started;  // identifiers whose purchase was started
  StoreListener* listener = nullptr;
  std::vector<PurchaseProcessingResult> results;  // what the listener answered, in order
  int orders = 0;

  void initialize(std::span<const std::string> ids, StoreListener& l) override {
    listener = &l;
    products.clear();
    if (init_failure) {
      listener = nullptr;
      return l.OnInitializeFailed(*init_failure);
    }
    for (const std::string& id : ids)
      if (std::find(not_sold.begin(), not_sold.end(), id) == not_sold.end())
        products.push_back({.id = id, .localized_price = "$1.99", .price = 1.99, .currency_code = "USD"});
    l.OnInitialized();
  }
  bool initialized() const override { return listener != nullptr; }
  const StoreProduct* product(std::string_view id) const override {
    for (const StoreProduct& p : products)
      if (p.id == id) return &p;
    return nullptr;
  }
  void initiate_purchase(const std::string& id) override {
    started.push_back(id);
    if (next == Answer::Pay) pay(id);
    if (next == Answer::Fail) fail(id, failure);
  }
  void confirm_pending_purchase(const std::string&) override {}

  // The store delivers a paid order (again, with the same `order` id, for a replay).
  PurchaseProcessingResult pay(const std::string& id, const std::string& order = {}) {
    StoreProduct p = find(id);
    p.transaction_id = order.empty() ? "scripted-" + std::to_string(++orders) : order;
    results.push_back(listener->ProcessPurchase(p, p.transaction_id));
    return results.back();
  }
  void fail(const std::string& id, PurchaseFailureReason reason) { listener->OnPurchaseFailed(find(id), reason); }

 private:
  StoreProduct find(const std::string& id) const {
    const StoreProduct* p = product(id);
    return p ? *p : StoreProduct{.id = id};
  }
};

// Answers every question of the local store at once, as a player who always presses `buy`.
class ScriptedConfirmation : public PurchaseConfirmation {
 public:
  bool buy = true;
  int asked = 0;
  bool ask(const StoreProduct&, std::function<void(bool)> answer) override {
    ++asked;
    answer(buy);
    return true;
  }
  bool is_open() const override { return false; }
};

class RecordingSwitchboard : public ServiceSwitchboard {
 public:
  std::vector<std::pair<std::string, bool>> thrown;
  void set_analytics_upload(bool on) override { thrown.emplace_back("analytics_upload", on); }
  void set_reminders(bool on) override { thrown.emplace_back("reminders", on); }
};

// One of each, bound for the scope.
struct BoundServiceDoubles {
  RecordingAnalytics analytics;
  RecordingAttribution attribution;
  ScriptedAdNetwork ads;
  RecordingNotifications notifications;
  NoAdScreen screen;
  RecordingSwitchboard switches;
  ScriptedStore store;
  ScriptedConfirmation confirmation;
  TestBinding<AnalyticsService> a{analytics};
  TestBinding<AttributionService> b{attribution};
  TestBinding<AdNetwork> c{ads};
  TestBinding<NotificationService> d{notifications};
  TestBinding<AdScreen> e{screen};
  TestBinding<ServiceSwitchboard> f{switches};
  TestBinding<Store> g{store};
  TestBinding<PurchaseConfirmation> h{confirmation};
};

}  // namespace vorlash::test_support
