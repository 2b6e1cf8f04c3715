#include "game/save/save_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "audio/audio.hpp"
#include "audio/audio_player.hpp"
#include "engine/core/log.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"

namespace vorlash {

namespace {

using engine::Log;

// Far above any real save (a few kilobytes); a bigger file is not ours.
constexpr off_t kMaxSaveBytes = 1 << 20;

std::string& directory() {
  static std::string dir = ".";
  return dir;
}

std::string temp_path(const std::string& p) { return p + "_"; }
std::string backup_path(const std::string& p) { return p + "__"; }
std::string bad_path() { return save_path() + ".bad"; }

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

// Every date member must be a date .NET itself could hold, or the file is not a save it wrote.
bool dates_valid(const Save_Data& d) {
  for (const SaveField& f : save_fields()) {
    if (auto p = std::get_if<SaveDateTime Save_Data::*>(&f.field); p && (d.**p).ticks > engine::DateTime::kMaxTicks) {
      return false;
    }
  }
  return true;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open: " + errno_text();
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size > kMaxSaveBytes) {
    ::close(fd);
    error = "file too large";
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return true;
}

// Decodes a file and checks its version; the record is only applied when everything holds.
std::optional<Save_Data> read_save(const std::string& path, std::string& why) {
  std::vector<uint8_t> bytes;
  if (!read_whole_file(path, bytes, why)) return std::nullopt;
  DecodeResult decoded = decode_save(bytes);
  if (!decoded.data) {
    why = decoded.error;
    return std::nullopt;
  }
  if (decoded.data->version != 1) {
    why = "version " + std::to_string(decoded.data->version) + " is not 1";
    return std::nullopt;
  }
  if (!dates_valid(*decoded.data)) {
    why = "a date is out of range";
    return std::nullopt;
  }
  return decoded.data;
}

bool try_load(const std::string& path) {
  std::string why;
  std::optional<Save_Data> data = read_save(path, why);
  if (!data) {
    Log::warningf("Save: {} is not a valid save ({})", path, why);
    return false;
  }
  apply_save_data(*data, engine::DateTime::utc_now());
  return true;
}

// Keeps the newest unreadable file for inspection instead of destroying the player's data.
void move_aside(const std::string& path) {
  std::string bad = bad_path();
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

std::vector<uint8_t>& encode_buffer() {
  static std::vector<uint8_t> buffer;
  return buffer;
}

template <size_t N, class T>
std::optional<std::vector<T>> as_vector(const std::array<T, N>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// Fills `to` from the front of `from`, at most as many entries as both hold.
template <class To, class From>
void copy_front(To& to, const std::optional<From>& from) {
  if (!from) return;
  size_t n = std::min<size_t>(to.size(), from->size());
  std::copy_n(from->begin(), n, to.begin());
}

}  // namespace

void set_save_directory(std::string dir) { directory() = dir.empty() ? "." : std::move(dir); }
const std::string& save_directory() { return directory(); }
std::string save_path() { return directory() + "/save.sav"; }

bool keeps_today_sessions(engine::DateTime now, engine::DateTime last_session) {
  return now.day_of_year() <= last_session.day_of_year() || now.year() < last_session.year();
}

Save_Data build_save_data(engine::DateTime now) {
  const PersistentRunData& run = GI::persistentRunData;
  Save_Data d;
  d.version = 1;
  d.is_premium = GI::is_premium;
  d.accountGUID = GI::myGUID;
  d.lives = GI::lives;
  d.crystals = GI::crystals;
  d.gold = GI::gold;
  d.SucessfullPurchases = GI::sucessfullPurchases;
  d.total_played_time = GI::time_that_the_player_played_the_game;
  d.total_sessions = GI::totalSessions;
  d.today_sessions = GI::todaySessions;
  d.total_won_runs = GI::wonRuns;
  d.total_runs_completed = GI::totalRuns;
  d.player_level = GI::player_level;
  d.player_xp = GI::player_xp;
  d.last_unlocked_level = GI::last_unlocked_world;
  d.world_to_play = GI::world_to_play;
  d.upgrades = as_vector(GI::upgrades);
  d.powerUsesLeft = as_vector(GI::power_uses_left);
  d.unlocked_powers = as_vector(GI::unlocked_powers);
  d.power_tutorials_shown = as_vector(GI::power_tutorials_shown);
  d.last_session_date = to_save(now);
  d.last_life_time = to_save(GI::last_life_time);
  d.last_recorded_time = to_save(GI::last_recorded_time);
  d.last_interstitial_time = to_save(GI::last_interstitial_time);
  d.last_ad_revive_time = to_save(GI::last_ad_revive_time);
  d.last_ad_merchant_time = to_save(GI::last_ad_merchant_time);
  d.last_ad_reroll_time = to_save(GI::last_ad_reroll_time);
  d.current_health = run.current_health;
  d.xp = run.xp;
  d.sc = run.sc;
  d.accumulated_xp = run.accumulated_xp;
  d.xp_not_leveled_up = run.xp_not_leveled_up;
  if (!run.run_upgrades.empty()) d.run_upgrades = run.run_upgrades;
  d.current_world_index = GI::current_world_index;
  d.current_level = GI::current_level;
  d.level_in_sequence = run.level_in_sequence;
  d.angel_perk_save = GI::angel_perks_chosen;
  d.perk_chosen_save = GI::perks_chosen;
  if (!run.level_sequences.empty()) {
    d.level_sequences.emplace();
    for (const Level_Sequence& s : run.level_sequences) d.level_sequences->push_back(to_save(s));
  }
  d.current_level_sequence = run.current_level_sequence;
  d.level_name = run.level_name;
  d.rooms_cleared_without_taking_damage = run.rooms_cleared_without_taking_damage;
  d.run_level = run.run_level;
  d.rooms_completed = run.rooms_completed;
  d.reroll_count = run.reroll_count;
  d.revives_this_run = GI::revives_this_run;
  // Without an audio player the settings in force are saved, not silence.
  d.SFXVolume = Audio::audioPlayer ? Audio::audioPlayer->GetSFXVolume() : Audio::SFXVolume;
  d.MusicVolume = Audio::audioPlayer ? Audio::audioPlayer->GetMusicVolume() : Audio::MusicVolume;
  d.xp_to_level_up = std::vector<int32_t>(GI::config.xp_to_level_up.begin(), GI::config.xp_to_level_up.end());
  d.room_zero_completed = run.room_zero_completed;
  return d;
}

void apply_save_data(const Save_Data& d, engine::DateTime now) {
  PersistentRunData& run = GI::persistentRunData;
  GI::is_premium = d.is_premium;
  GI::myGUID = d.accountGUID.value_or("");
  GI::lives = d.lives;
  GI::crystals = d.crystals;
  GI::gold = d.gold;
  GI::sucessfullPurchases = d.SucessfullPurchases;
  GI::time_that_the_player_played_the_game = d.total_played_time;
  GI::totalSessions = d.total_sessions;
  GI::todaySessions = keeps_today_sessions(now, from_save(d.last_session_date)) ? d.today_sessions : 0;
  GI::wonRuns = d.total_won_runs;
  GI::totalRuns = d.total_runs_completed;
  GI::player_level = d.player_level;
  GI::player_xp = d.player_xp;
  GI::last_unlocked_world = d.last_unlocked_level;
  GI::world_to_play = d.world_to_play;
  copy_front(GI::upgrades, d.upgrades);
  GI::power_uses_left = {};
  copy_front(GI::power_uses_left, d.powerUsesLeft);
  GI::unlocked_powers = {};
  copy_front(GI::unlocked_powers, d.unlocked_powers);
  GI::power_tutorials_shown = {};
  copy_front(GI::power_tutorials_shown, d.power_tutorials_shown);
  GI::last_life_time = from_save(d.last_life_time);
  GI::last_recorded_time = from_save(d.last_recorded_time);
  GI::last_interstitial_time = from_save(d.last_interstitial_time);
  GI::last_ad_revive_time = from_save(d.last_ad_revive_time);
  GI::last_ad_merchant_time = from_save(d.last_ad_merchant_time);
  GI::last_ad_reroll_time = from_save(d.last_ad_reroll_time);
  run.current_health = d.current_health;
  run.xp = d.xp;
  run.sc = d.sc;
  run.accumulated_xp = d.accumulated_xp;
  run.xp_not_leveled_up = d.xp_not_leveled_up;
  run.run_upgrades.assign(kUpgradeCount, 0);
  copy_front(run.run_upgrades, d.run_upgrades);
  GI::current_world_index = d.current_world_index;
  GI::current_level = d.current_level;
  GI::angel_perks_chosen = d.angel_perk_save.value_or("");
  GI::perks_chosen = d.perk_chosen_save.value_or("");
  run.level_sequences.clear();
  if (d.level_sequences) {
    for (const SavedLevelSequence& s : *d.level_sequences) run.level_sequences.push_back(from_save(s));
  }
  GI::current_level_sequence = d.current_level_sequence;
  run.current_level_sequence = d.current_level_sequence;
  run.level_name = d.level_name.value_or("");
  run.rooms_cleared_without_taking_damage = d.rooms_cleared_without_taking_damage;
  run.run_level = d.run_level;
  run.rooms_completed = d.rooms_completed;
  run.reroll_count = d.reroll_count;
  GI::revives_this_run = d.revives_this_run;
  Audio::SFXVolume = d.SFXVolume;
  Audio::MusicVolume = d.MusicVolume;
  if (Audio::audioPlayer) {
    Audio::audioPlayer->SetMusicVolume(Audio::MusicVolume);
    Audio::audioPlayer->SetSFXVolume(Audio::SFXVolume);
  }
  // An empty table would break every level-up; keep the built-in one then.
  if (d.xp_to_level_up && !d.xp_to_level_up->empty()) {
    GI::config.xp_to_level_up.assign(d.xp_to_level_up->begin(), d.xp_to_level_up->end());
  }
  run.room_zero_completed = d.room_zero_completed;
  if (GI::last_recorded_time.year() <= 2021) {  // a save without real timers
    GI::last_life_time = now;
    GI::last_recorded_time = now;
  }
  Log::infof("Game was loaded. Lives == {}", GI::lives);
}

bool write_file_atomically(const std::string& p, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string t = temp_path(p);
  std::string b = backup_path(p);
  int fd = ::open(t.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

bool save_save() {
  Save_Data data = build_save_data(engine::DateTime::utc_now());
  std::vector<uint8_t>& bytes = encode_buffer();
  encode_save(data, bytes);
  std::string error;
  if (!write_file_atomically(save_path(), bytes, error)) {
    Log::errorf("Save: {}; the previous save is kept", error);
    return false;
  }
  return true;
}

void load_save(const std::string& path) {
  if (try_load(path)) return;
  move_aside(path);
  if (path != backup_path(save_path()) && recover_backup()) return;
  create_save();
}

void load_or_create_save() {
  std::string p = save_path();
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
  run.run_upgrades.assign(kUpgradeCount, 0);
  run.level_name = "1_1";
  GI::current_world_index = 1;
  GI::current_level_sequence = 0;
  GI::current_level = 0;
  GI::sucessfullPurchases = 0;
  Log::info("Save: new save state created");
}

void delete_save() {
  std::string p = save_path();
  ::unlink(p.c_str());
  ::unlink(backup_path(p).c_str());
  load_or_create_save();
}

}  // namespace vorlash
