/*
 * Connects scripted input, input recording and the hero trace to the engine's tick hooks, and
 * builds two JSON summaries of the hero. Each hook wraps the one set before it, so handlers chain
 * instead of replacing each other. Input is fed at the start of a tick; recording and tracing
 * happen at its end. The hooks share ownership of the script, recorder and writer, which therefore
 * live as long as the hooks do.
 */
#include "player/trace_writer.hpp"

#include <memory>

#include "combat/weapon.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/engine.hpp"
#include "game/run_damage.hpp"
#include "player/player.hpp"

namespace vorlash {

// Closes an earlier file first, so one writer can be opened again. After a failure `file_` is null
// and write_frame does nothing.
bool TraceWriter::open(const std::string& path) {
  close();
  // Binary mode keeps "\n" a single byte on every platform, which the byte-for-byte comparison of
  // traces needs.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) engine::Log::errorf("TRACE: cannot write {}", path);
  return file_ != nullptr;
}

void TraceWriter::write_frame(uint64_t frame) {
  Player* hero = Player::current();
  // Ticks without a hero leave no line, so frame numbers in a trace may have gaps.
  if (!file_ || !hero) return;
  engine::Vec3 at = hero->transform().position();
  // %.4f keeps the lines short and identical between runs of the same input.
  std::fprintf(file_,
               "{\"frame\":%llu,\"t\":%.4f,\"x\":%.4f,\"y\":%.4f,\"dp_x\":%.4f,\"dp_y\":%.4f,\"grounded\":%s,"
               "\"on_wall\":%s,\"jump_count\":%d}\n",
               static_cast<unsigned long long>(frame), engine::Time::time(), at.x, at.y, hero->dp.x, hero->dp.y,
               hero->is_grounded() ? "true" : "false", hero->on_the_wall() ? "true" : "false", hero->jump_count);
}

void TraceWriter::close() {
  if (file_) std::fclose(file_);
  // Cleared so that a second close does nothing; both open and the destructor call it.
  file_ = nullptr;
}

bool install_hero_io(engine::Engine& eng, const std::string& input_path, const std::string& trace_path,
                     const std::string& record_path, std::string* error) {
  // The script is loaded before any hook is set or output file opened, so a false return leaves
  // the engine as it was. An empty input path is no error: the run simply has no script.
  std::optional<engine::InputScript> script;
  if (!input_path.empty()) {
    script = engine::InputScript::load(input_path, error);
    if (!script) return false;
  }
  install_hero_io(eng, std::move(script), trace_path, record_path);
  return true;
}

void install_hero_io(engine::Engine& eng, std::optional<engine::InputScript> input, const std::string& trace_path,
                     const std::string& record_path) {
  std::shared_ptr<engine::InputScript> script;
  if (input) script = std::make_shared<engine::InputScript>(std::move(*input));
  std::shared_ptr<TraceWriter> trace;
  if (!trace_path.empty()) {
    trace = std::make_shared<TraceWriter>();
    // A trace that cannot be opened is dropped and the run goes on without it; the recorder below
    // is treated the same way.
    if (!trace->open(trace_path)) trace.reset();
  }
  std::shared_ptr<engine::InputRecorder> recorder;
  if (!record_path.empty()) {
    recorder = std::make_shared<engine::InputRecorder>();
    if (!recorder->open(record_path)) recorder.reset();
  }
  if (script) {
    // The earlier hook is copied out before the member is overwritten. It may be empty, hence the
    // check inside.
    auto before = eng.on_tick_begin;
    eng.on_tick_begin = [before, script](uint64_t frame) {
      if (before) before(frame);
      script->feed(frame);
    };
  }
  if (trace || recorder) {
    auto after = eng.on_tick_end;
    eng.on_tick_end = [after, trace, recorder](uint64_t frame) {
      if (after) after(frame);
      if (recorder) recorder->capture(frame);
      if (trace) trace->write_frame(frame);
    };
  }
}

nlohmann::ordered_json player_report() {
  Player* hero = Player::current();
  if (!hero) return nullptr;
  engine::Vec3 at = hero->transform().position();
  nlohmann::ordered_json j;
  j["x"] = at.x;
  j["y"] = at.y;
  j["dp_x"] = hero->dp.x;
  j["dp_y"] = hero->dp.y;
  j["health"] = hero->health;
  j["max_health"] = hero->max_health();
  j["jump_count"] = hero->jump_count;
  j["run_upgrades"] = hero->run_upgrades;
  nlohmann::ordered_json conditions = nlohmann::ordered_json::object();
  // Lists only the conditions active now, so a hero with none gets an empty object, not null.
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c)
    if (hero->condition_active(c))
      conditions[std::string(condition_name(c))] = hero->conditions[static_cast<size_t>(c)];
  j["conditions"] = std::move(conditions);
  j["run_xp"] = hero->xp_earned_this_zone;
  j["run_level"] = hero->run_level;
  return j;
}

nlohmann::ordered_json combat_report() {
  Player* hero = Player::current();
  if (!hero || !hero->weapon) return nullptr;
  const Weapon& w = *hero->weapon;
  nlohmann::ordered_json j;
  j["volleys"] = w.tally.volleys;
  j["shots_fired"] = w.tally.shots_fired;
  // `last_volley_count` says how many leading entries belong to the last volley: a count of 3
  // writes three numbers and ignores the rest.
  j["last_volley"] = std::vector<float>(w.last_volley.begin(), w.last_volley.begin() + w.last_volley_count);
  j["hits"] = w.tally.hits;
  j["crits"] = w.tally.crits;
  j["damage_dealt"] = w.tally.damage_dealt;
  j["kills"] = w.tally.kills;
  nlohmann::ordered_json by_source = nlohmann::ordered_json::object();
  // Every source gets a key, even one that dealt no damage, so reports of different runs have the
  // same shape.
  for (size_t i = 0; i < RunDamage::kSources; ++i) {
    auto source = static_cast<DamageSource>(i);
    by_source[std::string(RunDamage::key(source))] = RunDamage::of(source);
  }
  j["damage_by_source"] = std::move(by_source);
  Unit* target = hero->target_transform.get();
  // Both branches are wrapped because the conditional operator needs one common type.
  j["target"] = target ? nlohmann::ordered_json(target->object().name) : nlohmann::ordered_json(nullptr);
  j["powers"] = GI::power_uses_left;
  return j;
}

}  // namespace vorlash
