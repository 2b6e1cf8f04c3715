#pragma once
// The content loader: a key's text from the configuration source in force, parsed once per
// process into WorldSystem::objects_to_load. Two loaders of one key cooperate through the cache
// entry: the first marks it LOADING and asks the source, later ones poll the entry every 0.1 s and
// take the record once it is LOADED (or take over when the first gave up).
//
// Include this header to run load_routine; it knows the record types Worlds, World, Level and
// Player_Config (instantiated once in content_loader.cpp).
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/log.hpp"
#include "engine/routine/routine.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/records/content_loading.hpp"
#include "game/records/level.hpp"
#include "game/records/record_checks.hpp"
#include "game/records/record_json.hpp"
#include "game/records/worlds.hpp"
#include "world/builtin/builtin_content.hpp"
#include "world/remote_config.hpp"
#include "world/world_system.hpp"

namespace vorlash {

// Asks the source in force, or the built-in texts when there is none yet (tests, early start-up).
inline engine::Routine ask_configuration_source(std::string key, std::shared_ptr<Json_Container_For_Corotines> slot) {
  if (GI::remote_config) {
    co_await GI::remote_config->get_data(key, slot);
  } else {
    answer_from_builtin(key, *slot);
  }
}

// The built-in text of `key` in place of `text`, whose record cannot be used for `why` (logged
// with the key), or that record itself when the key has no other text. `left` receives why the
// record returned cannot be used, empty when it can.
template <class T>
Record_Handle<T> builtin_instead(const std::string& key, const std::string& text, const std::string& why,
                                 Record_Handle<T> record, std::string* left) {
  std::optional<std::string> builtin = builtin_text(key, GI::config);
  if (!builtin || *builtin == text) {
    engine::Log::errorf("Content: {} cannot be used ({}) and has no other text", key, why);
    if (left) *left = why;
    return record;
  }
  engine::Log::errorf("Content: {} cannot be used ({}); using the built-in text", key, why);
  Record_Handle<T> fallback = parse_record<T>(*builtin);
  if (left) *left = record_problem_of<T>(*builtin, fallback);
  return fallback;
}

// A text that parses to a record the game cannot use is logged with its key and replaced by the
// built-in text of that key, so a broken remote record costs that record, not the game.
template <class T>
Record_Handle<T> usable_or_builtin(const std::string& key, const std::string& text, Record_Handle<T> record,
                                   std::string* left = nullptr) {
  std::string problem = record_problem_of<T>(text, record);
  if (problem.empty()) {
    if (left) left->clear();
    return record;
  }
  if (text.empty()) problem = "there is no text for it";
  return builtin_instead<T>(key, text, problem, std::move(record), left);
}

// A zone is played only when every room it names can be built, and a zone list only when every
// zone it names can be played: these load the records named (through the cache) and set `why` to
// the first that cannot be used, naming it.
engine::Routine unplayable_part(std::shared_ptr<World> zone, std::shared_ptr<std::string> why);
engine::Routine unplayable_part(Worlds zones, std::shared_ptr<std::string> why);
template <class T>
inline constexpr bool names_other_records = std::is_same_v<T, World> || std::is_same_v<T, Worlds>;

// Marks the entry UNLOADED again when a loader that claimed it is stopped before it stored the
// record (its owner died), so the loaders polling the key take over instead of waiting for ever.
struct Loading_Claim {
  const std::string& key;
  bool held = false;
  ~Loading_Claim() {
    if (!held) return;
    auto it = WorldSystem::objects_to_load.find(key);
    if (it != WorldSystem::objects_to_load.end() && it->second.loading_state == Loading_State::LOADING)
      it->second.loading_state = Loading_State::UNLOADED;
  }
};

template <class T>
engine::Routine WorldSystem::load_routine(std::string key, std::shared_ptr<Loaded_Object<T>> result, bool) {
  while (true) {
    Object_To_Load entry = objects_to_load[key];  // absent: a new UNLOADED entry
    if (entry.loading_state == Loading_State::LOADING) {
      // Decide on the copy read before the wait, as every poller does.
      do {
        entry = objects_to_load[key];
        co_await wait_0_1s;
      } while (entry.loading_state == Loading_State::LOADING);
      if (entry.loading_state == Loading_State::UNLOADED) {
        engine::Log::info("*** Loading failed by someone else, I'm taking over ***");
        continue;
      }
    }
    if (entry.loading_state == Loading_State::LOADED) {
      result->obj = loaded_record<T>(objects_to_load[key]);
      co_return;
    }

    objects_to_load[key].loading_state = Loading_State::LOADING;
    Loading_Claim claim{key, true};
    auto slot = std::make_shared<Json_Container_For_Corotines>();
    co_await ask_configuration_source(key, slot);
    claim.held = false;
    if (slot->failed) {
      objects_to_load[key].loading_state = Loading_State::UNLOADED;
      engine::Log::info("*** REMOTE CONFIG FAILED. Trying again soon. ***");
      co_await engine::wait_seconds(1);
      continue;
    }
    if (!slot->result || slot->result->empty()) engine::Log::error("Could not load key: " + key);
    // Empty text parses to a record of defaults, so callers always receive a record.
    const std::string text = slot->result ? *slot->result : std::string();
    std::string problem;
    Record_Handle<T> record = usable_or_builtin<T>(key, text, parse_record<T>(text), &problem);
    if constexpr (names_other_records<T>) {
      // A record whose parts cannot all be played is refused as a whole, like a broken one.
      auto missing = std::make_shared<std::string>();
      if (problem.empty()) co_await unplayable_part(record, missing);
      if (!missing->empty()) {
        record = builtin_instead<T>(key, text, *missing, std::move(record), &problem);
        missing->clear();
        if (problem.empty()) co_await unplayable_part(record, missing);
        if (!missing->empty()) problem = *missing;
      }
    }
    store_loaded_record<T>(objects_to_load[key], record);
    objects_to_load[key].problem = problem;
    result->obj = loaded_record<T>(objects_to_load[key]);
    co_return;
  }
}

extern template engine::Routine WorldSystem::load_routine<Worlds>(std::string, std::shared_ptr<Loaded_Object<Worlds>>,
                                                                  bool);
extern template engine::Routine WorldSystem::load_routine<World>(std::string, std::shared_ptr<Loaded_Object<World>>,
                                                                 bool);
extern template engine::Routine WorldSystem::load_routine<Level>(std::string, std::shared_ptr<Loaded_Object<Level>>,
                                                                 bool);
extern template engine::Routine WorldSystem::load_routine<Player_Config>(std::string,
                                                                         std::shared_ptr<Loaded_Object<Player_Config>>,
                                                                         bool);

}  // namespace vorlash
