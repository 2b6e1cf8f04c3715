#include "game/save/save_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/records/content_limits.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_file.hpp"
#include "game/save/saved_state.hpp"

namespace vorlash {

namespace {

using engine::Log;

std::string& directory() {
  static std::string dir = ".";
  return dir;
}

std::string temp_path(const std::string& p) { return p + "_"; }
std::string backup_path(const std::string& p) { return p + "__"; }
std::string bad_path(const std::string& p) { return p + ".bad"; }

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string errno_text() { return std::strerror(errno); }

SaveDateTime to_save(engine::DateTime t) { return {t.ticks, static_cast<uint8_t>(t.kind)}; }
engine::DateTime from_save(SaveDateTime t) {
  // The two kind bits also have a fourth value (local time in a repeated hour): still local.
  auto kind = t.kind == 0   ? engine::DateTimeKind::Unspecified
              : t.kind == 1 ? engine::DateTimeKind::Utc
                            : engine::DateTimeKind::Local;
  return {t.ticks, kind};
}

Level_Sequence from_save(const SavedLevelSequence& s) {
  Level_Sequence out;
  out.env = s.env.value_or("");
  out.first = s.first;
  out.last = s.last;
  out.difficulty = s.difficulty;
  if (s.levels) {
    for (const auto& name : *s.levels) out.levels.push_back(name.value_or(""));
  }
  return out;
}

SavedLevelSequence to_save(const Level_Sequence& s) {
  SavedLevelSequence out;
  out.env = s.env;
  out.first = s.first;
  out.last = s.last;
  out.difficulty = s.difficulty;
  out.levels.emplace(s.levels.begin(), s.levels.end());
  return out;
}

bool try_load(const std::string& path) {
  std::string why;
  std::optional<Save_Data> data = read_save_file(path, why);
  if (!data) {
    Log::warningf("Save: {} cannot be loaded: {}", path, why);
    return false;
  }
  apply_save_data(*data, engine::DateTime::utc_now());
  return true;
}

// Keeps the newest unreadable copy of each file under its own name (save.sav.bad,
// save.sav__.bad) instead of destroying the player's data; at most one per name.
void move_aside(const std::string& path) {
  std::string bad = bad_path(path);
  if (::rename(path.c_str(), bad.c_str()) == 0) {
    Log::warningf("Save: moved {} aside to {}", path, bad);
    return;
  }
  Log::errorf("Save: cannot move {} aside ({}); deleting it", path, errno_text());
  ::unlink(path.c_str());
}

// An interrupted save can leave the previous good state only in B.
bool recover_backup() {
  std::string p = save_path();
  std::string b = backup_path(p);
  if (!exists(b)) return false;
  if (!try_load(b)) {
    move_aside(b);
    return false;
  }
  if (::rename(b.c_str(), p.c_str()) != 0) Log::errorf("Save: cannot restore {} ({})", b, errno_text());
  Log::info("Save: recovered the previous save from the backup");
  return true;
}

void sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool write_all(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string parent_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

SaveTally& tally() {
  static SaveTally counts;
  return counts;
}

std::vector<uint8_t>& encode_buffer() {
  static std::vector<uint8_t> buffer;
  return buffer;
}

// --- One saved value: the state's form to the file's and back ---

template <class T>
T to_save(const T& value) {
  return value;
}
NullableString to_save(const std::string& value) { return value; }
template <class T, size_t N>
std::optional<std::vector<T>> to_save(const std::array<T, N>& values) {
  return std::vector<T>(values.begin(), values.end());
}
// An empty list is written as null, as a record that never had one.
IntArray to_save(const std::vector<int32_t>& values) { return values.empty() ? IntArray() : IntArray(values); }
SavedSequences to_save(const std::vector<Level_Sequence>& sequences) {
  if (sequences.empty()) return std::nullopt;
  std::vector<SavedLevelSequence> out;
  out.reserve(sequences.size());
  for (const Level_Sequence& s : sequences) out.push_back(to_save(s));
  return out;
}

template <class T>
void from_save(const T& saved, T& value) {
  value = saved;
}
void from_save(const NullableString& saved, std::string& value) { value = saved.value_or(""); }
void from_save(const SaveDateTime& saved, engine::DateTime& value) { value = from_save(saved); }
// Fills the front of a fixed array; entries the file does not hold are 0.
template <class T, size_t N>
void from_save(const std::optional<std::vector<T>>& saved, std::array<T, N>& values) {
  values = {};
  if (!saved) return;
  std::copy_n(saved->begin(), std::min(N, saved->size()), values.begin());
}
void from_save(const IntArray& saved, std::vector<int32_t>& values) {
  values.assign(Upgrade::COUNT, 0);
  if (saved) std::copy_n(saved->begin(), std::min(values.size(), saved->size()), values.begin());
}
void from_save(const SavedSequences& saved, std::vector<Level_Sequence>& sequences) {
  sequences.clear();
  if (!saved) return;
  for (const SavedLevelSequence& s : *saved) sequences.push_back(from_save(s));
}

// Above these a saved number is not one play can reach. They bound what the run start, the
// screens and the level-ups do with the file's numbers, so a hostile file can neither freeze nor
// overflow them: every sum the game makes of two such numbers stays inside 32 bits. A talent slot
// holds at most every talent the prices allow; a run's perk stacks come from those and its
// level-ups; a player level needs a row of the experience table; zone, sequence and room numbers
// stay inside what content may hold. No count of the game goes below zero.
constexpr int32_t kMaxCount = 1'000'000'000;  // currencies, lives, experience, sessions, runs, uses
constexpr size_t kMaxXpTableRows = 1000;
constexpr int32_t kMaxRunLevel = 1000;
constexpr int32_t kMaxRunStacks = kMaxRunLevel;
constexpr int32_t kMaxRevives = 10'000;  // each costs more crystals than the last
constexpr float kMaxHealth = 1e9f;
constexpr float kMaxPlayedSeconds = 1e10f;  // some three centuries

void bound(int32_t& value, int64_t low, int64_t high, std::string_view member) {
  if (value >= low && value <= high) return;
  const int64_t loaded = std::clamp<int64_t>(value, low, high);
  Log::warningf("Save: {} {} is beyond what play can reach; loaded as {}", member, value, loaded);
  value = static_cast<int32_t>(loaded);
}

// NaN and the infinities become `fallback`.
void bound(float& value, float low, float high, float fallback, std::string_view member) {
  if (std::isfinite(value) && value >= low && value <= high) return;
  const float loaded = std::isfinite(value) ? std::clamp(value, low, high) : fallback;
  Log::warningf("Save: {} {} is beyond what play can reach; loaded as {}", member, value, loaded);
  value = loaded;
}

void bound_loaded_numbers(float sfx_in_force, float music_in_force) {
  PersistentRunData& run = GI::persistentRunData;
  std::vector<int>& table = GI::config.xp_to_level_up;
  if (table.size() > kMaxXpTableRows) {
    Log::warningf("Save: xp_to_level_up has {} rows; the first {} are kept", table.size(), kMaxXpTableRows);
    table.resize(kMaxXpTableRows);
  }
  const struct {
    std::string_view member;
    int32_t& value;
    int64_t high;
  } counts[] = {
      {"lives", GI::lives, kMaxCount},
      {"crystals", GI::crystals, kMaxCount},
      {"gold", GI::gold, kMaxCount},
      {"SucessfullPurchases", GI::sucessfullPurchases, kMaxCount},
      {"total_sessions", GI::totalSessions, kMaxCount},
      {"today_sessions", GI::todaySessions, kMaxCount},
      {"total_won_runs", GI::wonRuns, kMaxCount},
      {"total_runs_completed", GI::totalRuns, kMaxCount},
      {"player_level", GI::player_level, static_cast<int64_t>(table.size())},
      {"player_xp", GI::player_xp, kMaxCount},
      {"last_unlocked_level", GI::last_unlocked_world, kMaxZones - 1},
      {"world_to_play", GI::world_to_play, kMaxZones - 1},
      {"current_world_index", GI::current_world_index, kMaxZones - 1},
      {"current_level", GI::current_level, kMaxRoomNumber},
      {"current_level_sequence", GI::current_level_sequence, kMaxSequencesInZone - 1},
      {"xp", run.xp, kMaxCount},
      {"sc", run.sc, kMaxCount},
      {"accumulated_xp", run.accumulated_xp, kMaxCount},
      {"xp_not_leveled_up", run.xp_not_leveled_up, kMaxCount},
      {"rooms_cleared_without_taking_damage", run.rooms_cleared_without_taking_damage, kMaxRoomNumber},
      {"run_level", run.run_level, kMaxRunLevel},
      {"rooms_completed", run.rooms_completed, kMaxRoomNumber},
      {"reroll_count", run.reroll_count, kMaxCount},
      {"revives_this_run", GI::revives_this_run, kMaxRevives},
  };
  for (const auto& c : counts) bound(c.value, 0, c.high, c.member);
  run.current_level_sequence = GI::current_level_sequence;
  for (size_t i = 0; i < GI::power_uses_left.size(); ++i)
    bound(GI::power_uses_left[i], 0, kMaxCount, fmt::format("powerUsesLeft[{}]", i));
  const int32_t talents = reachable_talent_total(GI::config);
  for (size_t i = 0; i < GI::upgrades.size(); ++i) bound(GI::upgrades[i], 0, talents, fmt::format("upgrades[{}]", i));
  for (size_t i = 0; i < run.run_upgrades.size(); ++i)
    bound(run.run_upgrades[i], 0, int64_t{talents} + kMaxRunStacks, fmt::format("run_upgrades[{}]", i));
  for (size_t i = 0; i < run.level_sequences.size(); ++i) {
    Level_Sequence& s = run.level_sequences[i];
    const std::string name = fmt::format("level_sequences[{}]", i);
    bound(s.first, 0, kMaxRoomNumber, name + ".first");
    bound(s.last, s.first, kMaxRoomNumber, name + ".last");
    bound(s.difficulty, 0, kMaxDifficulty, 1, name + ".difficulty");
  }
  bound(run.current_health, 0, kMaxHealth, 0, "current_health");
  bound(GI::time_that_the_player_played_the_game, 0, kMaxPlayedSeconds, 0, "total_played_time");
  bound(Audio::SFXVolume, 0, 1, sfx_in_force, "SFXVolume");
  bound(Audio::MusicVolume, 0, 1, music_in_force, "MusicVolume");
}

}  // namespace

void set_save_directory(std::string dir) { directory() = std::move(dir); }
bool saving_enabled() { return !directory().empty(); }
const std::string& save_directory() { return directory(); }
std::string save_path() { return directory() + "/save.sav"; }

bool keeps_today_sessions(engine::DateTime now, engine::DateTime last_session) {
  return now.day_of_year() <= last_session.day_of_year() || now.year() < last_session.year();
}

Save_Data build_save_data(engine::DateTime now) {
  const PersistentRunData& run = GI::persistentRunData;
  Save_Data d;
  for_each_saved_member([&d](auto member, const auto& state) { d.*member = to_save(state); });
  d.version = 1;
  d.today_sessions = GI::todaySessions;
  d.last_session_date = to_save(now);
  d.level_in_sequence = run.level_in_sequence;
  d.current_level_sequence = run.current_level_sequence;
  // Without an audio player the settings in force are saved, not silence.
  d.SFXVolume = Audio::audioPlayer ? Audio::audioPlayer->GetSFXVolume() : Audio::SFXVolume;
  d.MusicVolume = Audio::audioPlayer ? Audio::audioPlayer->GetMusicVolume() : Audio::MusicVolume;
  d.xp_to_level_up = std::vector<int32_t>(GI::config.xp_to_level_up.begin(), GI::config.xp_to_level_up.end());
  return d;
}

void apply_save_data(const Save_Data& d, engine::DateTime now) {
  for_each_saved_member([&d](auto member, auto& state) { from_save(d.*member, state); });
  GI::todaySessions = keeps_today_sessions(now, from_save(d.last_session_date)) ? d.today_sessions : 0;
  GI::current_level_sequence = d.current_level_sequence;
  GI::persistentRunData.current_level_sequence = d.current_level_sequence;
  const float sfx_in_force = Audio::SFXVolume, music_in_force = Audio::MusicVolume;
  Audio::SFXVolume = d.SFXVolume;
  Audio::MusicVolume = d.MusicVolume;
  // A table that is empty or does not rise would break the level-ups; keep the one in force then.
  if (d.xp_to_level_up && !d.xp_to_level_up->empty()) {
    std::vector<int> saved(d.xp_to_level_up->begin(), d.xp_to_level_up->end());
    if (experience_table_rises(saved))
      GI::config.xp_to_level_up = std::move(saved);
    else
      Log::warning("Save: xp_to_level_up does not rise; the table in force is kept");
  }
  bound_loaded_numbers(sfx_in_force, music_in_force);
  if (Audio::audioPlayer) {
    Audio::audioPlayer->SetMusicVolume(Audio::MusicVolume);
    Audio::audioPlayer->SetSFXVolume(Audio::SFXVolume);
  }
  if (GI::last_recorded_time.year() <= 2021) {  // a save without real timers
    GI::last_life_time = now;
    GI::last_recorded_time = now;
  }
  Log::infof("Game was loaded. Lives == {}", GI::lives);
}

void reset_saved_members() {
  for_each_saved_member([](auto, auto& state) { state = std::remove_reference_t<decltype(state)>{}; });
}

bool write_file_atomically(const std::string& p, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string t = temp_path(p);
  std::string b = backup_path(p);
  // Made new each time: whatever stands at T (a pipe would block the open) is not written through.
  ::unlink(t.c_str());
  int fd = ::open(t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + t + ": " + errno_text();
    return false;
  }
  bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  std::string write_error = written ? "" : errno_text();
  if (::close(fd) != 0 && written) {
    written = false;
    write_error = errno_text();
  }
  if (!written) {
    ::unlink(t.c_str());
    error = "cannot write " + t + ": " + write_error;
    return false;
  }
  // B keeps the old P until the new one has its name; a crash in between leaves both loadable.
  bool had_previous = exists(p);
  if (had_previous) {
    ::unlink(b.c_str());
    if (::link(p.c_str(), b.c_str()) != 0) had_previous = false;  // no hard links here: rename alone
  }
  if (::rename(t.c_str(), p.c_str()) != 0) {
    error = "cannot replace " + p + ": " + errno_text();
    ::unlink(t.c_str());
    if (had_previous) ::unlink(b.c_str());
    return false;
  }
  std::string dir = parent_of(p);
  sync_directory(dir);
  if (had_previous) {
    ::unlink(b.c_str());
    sync_directory(dir);
  }
  return true;
}

void settle_interrupted_write(const std::string& p) {
  if (std::string t = temp_path(p); exists(t)) {
    Log::infof("Save: removing {} left by an interrupted write", t);
    ::unlink(t.c_str());
  }
  std::string b = backup_path(p);
  if (!exists(b)) return;
  if (exists(p)) {
    Log::infof("Save: removing {}, the previous copy kept by an interrupted write", b);
    ::unlink(b.c_str());
  } else if (::rename(b.c_str(), p.c_str()) == 0) {
    Log::infof("Save: {} restored from {} left by an interrupted write", p, b);
  }
}

bool save_save() {
  if (!saving_enabled()) {
    static bool told = false;  // once per process: every room end would repeat it
    if (!told) Log::error("Save: there is no usable data directory; progress is not saved");
    told = true;
    return false;
  }
  Save_Data data = build_save_data(engine::DateTime::utc_now());
  std::vector<uint8_t>& bytes = encode_buffer();
  encode_save(data, bytes);
  std::string error;
  if (!write_file_atomically(save_path(), bytes, error)) {
    Log::errorf("Save: {}; the previous save is kept", error);
    ++tally().failed;
    tally().last_error = std::move(error);
    return false;
  }
  ++tally().written;
  return true;
}

const SaveTally& save_tally() { return tally(); }

void load_save(const std::string& path) {
  if (try_load(path)) {
    // A save killed between keeping the old file and removing it leaves that copy beside a good
    // save; the good one is newer.
    if (std::string b = backup_path(save_path()); path == save_path() && exists(b)) {
      Log::infof("Save: removing {}, the previous save kept by an interrupted save", b);
      ::unlink(b.c_str());
    }
    return;
  }
  move_aside(path);
  if (path != backup_path(save_path()) && recover_backup()) return;
  create_save();
}

void load_or_create_save() {
  if (!saving_enabled()) {
    create_save();
    return;
  }
  std::string p = save_path();
  // A save killed while writing leaves its temporary file; P or B still holds the state.
  if (std::string t = temp_path(p); exists(t)) {
    Log::infof("Save: removing {} left by an interrupted save", t);
    ::unlink(t.c_str());
  }
  if (exists(p)) {
    load_save(p);
    return;
  }
  if (recover_backup()) return;
  create_save();
}

void create_save() {
  PersistentRunData& run = GI::persistentRunData;
  GI::ux_mode = UX_Mode::GO_TO_TUTORIAL;
  GI::last_life_time = engine::DateTime::utc_now();
  GI::last_recorded_time = GI::last_life_time;
  run.newSave = true;
  GI::gold = GI::config.starting_sc;
  GI::crystals = GI::config.starting_hc;
  GI::lives = GI::config.starting_lives;
  GI::angel_perks_chosen = "";
  GI::perks_chosen = "";
  run.current_health = 0;
  run.xp = 0;
  run.sc = 0;
  run.xp_not_leveled_up = 0;
  run.accumulated_xp = 0;
  run.rooms_completed = 0;
  run.reroll_count = 0;
  run.level_in_sequence = 0;
  run.run_upgrades.assign(Upgrade::COUNT, 0);
  run.level_name = "1_1";
  GI::current_world_index = 1;
  GI::current_level_sequence = 0;
  GI::current_level = 0;
  GI::sucessfullPurchases = 0;
  Log::info("Save: new save state created");
}

void delete_save() {
  if (saving_enabled()) {
    std::string p = save_path();
    ::unlink(p.c_str());
    ::unlink(backup_path(p).c_str());
  }
  load_or_create_save();
}

}  // namespace vorlash
