/*
 * Turns a JSON sound table into named entries with finished clips. from_json() parses the text,
 * read_entry() validates each sound and collects its clip recipes, and render_all() fills the clip
 * slots, on several threads when samples are wanted. A faulty sound is logged and skipped while
 * the rest carry on; a faulty document gives an empty table. Entries and recipes are parallel
 * lists matched by index, and both must be complete before rendering because the jobs point into
 * them.
 */
#include "engine/audio/sound_table.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/synth_recipe.hpp"
#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

using nlohmann::json;

// On failure the comma expressions set error and yield false in one return. entry and recipes may
// be half filled by then, so the caller must discard them.
bool read_entry(const std::string& name, const json& j, SoundEntry& entry, std::vector<ClipRecipe>& recipes,
                std::string& error) {
  if (!j.is_object()) return error = "is not an object", false;
  static constexpr std::string_view kKeys[] = {"group", "volume", "loop", "2d", "min_time_between_call",
                                               "clip",  "clips"};
  // Refusing unknown keys makes a misspelt option show up in the log instead of quietly leaving
  // its default in force.
  for (const auto& [key, value] : j.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      return error = "unknown key '" + key + "'", false;
  entry.name = name;
  auto group = j.find("group");
  if (group == j.end() || !group->is_string()) return error = "'group' missing or not a string", false;
  auto found = mixer_group_from_name(group->get<std::string>());
  if (!found) return error = "unknown group '" + group->get<std::string>() + "'", false;
  entry.group = *found;
  if (auto v = j.find("volume"); v != j.end()) {
    if (!v->is_number() || !(v->get<float>() >= 0 && v->get<float>() <= 4))
      return error = "'volume' is not a number in [0, 4]", false;
    entry.volume = v->get<float>();
  }
  if (auto v = j.find("min_time_between_call"); v != j.end()) {
    if (!v->is_number() || !(v->get<float>() >= 0 && v->get<float>() <= 600))
      return error = "'min_time_between_call' is not a number of seconds", false;
    entry.min_time_between_call = v->get<float>();
  }
  // The flags are read before the clips because parsing a recipe needs the final value of loop.
  for (auto [key, flag] : {std::pair{"loop", &entry.loop}, std::pair{"2d", &entry.is_2d}}) {
    auto v = j.find(key);
    if (v == j.end()) continue;
    if (!v->is_boolean()) return error = std::string("'") + key + "' is not true or false", false;
    *flag = v->get<bool>();
  }
  auto clip = j.find("clip");
  auto clips = j.find("clips");
  // The two tests are equal when both keys are present or both are missing, and either case is an
  // error.
  if ((clip == j.end()) == (clips == j.end())) return error = "needs exactly one of 'clip' and 'clips'", false;
  if (clip != j.end()) return parse_clip_recipes(*clip, entry.loop, recipes, error);
  if (!clips->is_array() || clips->empty()) return error = "'clips' is not a list of clips", false;
  for (const json& c : *clips)
    if (!parse_clip_recipes(c, entry.loop, recipes, error)) return false;
  return true;
}

// Renders every clip, spread over a few threads: the music loops dominate start-up time.
void render_all(std::vector<SoundEntry>& entries, const std::vector<std::vector<ClipRecipe>>& recipes,
                bool with_samples) {
  // Each job names one clip slot of its own, so threads write to different elements and need no
  // lock. Neither the entries nor the recipes may be resized while jobs exist.
  struct Job {
    SoundEntry* entry;
    size_t clip;
    const ClipRecipe* recipe;
  };
  std::vector<Job> jobs;
  for (size_t e = 0; e < entries.size(); ++e)
    for (size_t c = 0; c < recipes[e].size(); ++c) jobs.push_back({&entries[e], c, &recipes[e][c]});
  auto clip_name = [](const Job& job) {
    const std::string& base = job.entry->name;
    // A lone clip takes the sound's name; with two clips, a sound called "hit" gives "hit#0" and
    // "hit#1".
    return job.entry->clips.size() == 1 ? base : fmt::format("{}#{}", base, job.clip);
  };
  if (!with_samples) {
    for (const Job& job : jobs) job.entry->clips[job.clip] = Synth::silent(*job.recipe, clip_name(job));
    return;
  }
  // Longest first, so one big loop does not start last.
  auto cost = [](const Job& job) {
    // A rough measure used only for sorting: the summed length of all layers, including their
    // release.
    float seconds = 0;
    for (const OscLayer& l : job.recipe->layers) seconds += l.duration + l.env.release;
    return seconds;
  };
  std::sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return cost(a) > cost(b); });
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to exactly one thread. A thread stops once its number is past the
    // last job, so next ends up above jobs.size().
    for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
      const Job& job = jobs[j];
      job.entry->clips[job.clip] = Synth::render(*job.recipe, clip_name(job));
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // The calling thread works too, so 8 cores give 3 helpers and a single core gives none.
  const unsigned helpers = std::min(cores, 4u) - 1;
  std::vector<std::thread> threads;
  // Starts at most one helper fewer than there are jobs: two jobs need one helper beside the
  // caller.
  for (unsigned i = 0; i < helpers && i + 1 < jobs.size(); ++i) threads.emplace_back(work);
  work();
  // The threads use jobs and next by reference, so they must end before this function returns.
  for (std::thread& t : threads) t.join();
}

}  // namespace

SoundTable SoundTable::from_json(std::string_view text, std::string_view source, bool with_samples) {
  const auto began = std::chrono::steady_clock::now();
  SoundTable table;
  // With exceptions turned off, malformed text yields a discarded value; that is not an object, so
  // it ends in the error below.
  json root = json::parse(text, nullptr, false);
  const json* sounds = nullptr;
  if (root.is_object()) {
    auto it = root.find("sounds");
    if (it != root.end() && it->is_object()) sounds = &*it;
  }
  if (!sounds) {
    Log::errorf("AUDIO: {} is not a sound table (expected an object with \"sounds\"); no sounds loaded", source);
    return table;
  }
  std::vector<std::vector<ClipRecipe>> recipes_per_entry;
  for (const auto& [name, value] : sounds->items()) {
    SoundEntry entry;
    std::vector<ClipRecipe> recipes;
    std::string error;
    bool ok = false;
    // Catching inside the loop limits a conversion error to its own sound.
    try {
      ok = read_entry(name, value, entry, recipes, error);
    } catch (const json::exception& e) {
      error = e.what();  // a number too large for its type and the like
    }
    if (!ok) {
      Log::errorf("AUDIO: sound '{}' in {} skipped: {}", name, source, error);
      continue;
    }
    // The slots must exist before rendering, which assigns by index and takes the clip count for
    // naming. The size is read before recipes is moved away.
    entry.clips.resize(recipes.size());
    table.entries_.push_back(std::move(entry));
    recipes_per_entry.push_back(std::move(recipes));
  }
  render_all(table.entries_, recipes_per_entry, with_samples);
  table.build_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  Log::infof("AUDIO: {} sounds from {} {} in {:.0f} ms", table.entries_.size(), source,
             with_samples ? "synthesised" : "measured, not synthesised (nothing to hear them)",
             table.build_seconds_ * 1000);
  return table;
}

SoundTable SoundTable::load_default(bool with_samples) {
  auto text = embedded_file(kDefaultPath);
  if (!text) {
    Log::errorf("AUDIO: {} is missing; the game plays without sound", kDefaultPath);
    return {};
  }
  return from_json(*text, kDefaultPath, with_samples);
}

// Compares names one by one. The pointer leads into entries_, so it must not be kept longer than
// the table's entries.
const SoundEntry* SoundTable::find(std::string_view name) const {
  for (const SoundEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace engine
