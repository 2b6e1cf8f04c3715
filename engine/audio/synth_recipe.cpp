/*
 * Reads the JSON form of a clip into recipes, one per variant factor. Tracks are flattened into
 * the same layer list as plain layers, so the renderer knows nothing of notes or tempo. All the
 * nested readers share one error string: the first failure fills it, later reads then do nothing,
 * and the code can run straight on and test for success at a few points. Results reach the
 * caller's list only after the whole clip has been read without error.
 */
#include "engine/audio/synth_recipe.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Tested after each sounding step of a track, against all layers the clip has gathered so far,
// including those of earlier tracks.
constexpr size_t kMaxLayersPerClip = 4096;
constexpr float kMaxFreq = 20000;

// Reads optional fields of one JSON object, recording the first problem in `error`.
class Fields {
 public:
  // Keeps references to the JSON object and the error string, so both must outlive the reader. If
  // the value is not an object, the failure recorded here also stops find() and only() from
  // treating it as one.
  Fields(const json& object, std::string& error, std::string where)
      : object_(object), error_(error), where_(std::move(where)) {
    if (!object_.is_object()) fail("is not an object");
  }

  bool ok() const { return error_.empty(); }

  void only(std::initializer_list<std::string_view> allowed) {
    if (!ok()) return;
    for (const auto& [key, value] : object_.items())
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail("unknown key '" + key + "'");
  }

  // A missing key leaves the caller's default in place, and value is written only once the number
  // has passed the inclusive range test.
  void number(const char* key, float& value, float lo, float hi) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_number()) return fail(std::string("'") + key + "' is not a number");
    float read = v->get<float>();
    if (!(read >= lo && read <= hi)) return fail(fmt::format("'{}' = {} is outside [{}, {}]", key, v->dump(), lo, hi));
    value = read;
  }

  void boolean(const char* key, bool& value) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_boolean()) return fail(std::string("'") + key + "' is not true or false");
    value = v->get<bool>();
  }

  void text(const char* key, std::string& value) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_string()) return fail(std::string("'") + key + "' is not a string");
    value = v->get<std::string>();
  }

  // Null means either that the key is absent or that something has already failed; callers that
  // care about the difference test ok() as well.
  const json* find(const char* key) const {
    if (!ok()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  // Only the first problem is kept, so the message names the cause and not a later consequence.
  void fail(const std::string& what) {
    if (ok()) error_ = where_.empty() ? what : where_ + ": " + what;
  }

  const std::string& where() const { return where_; }

 private:
  const json& object_;
  std::string& error_;
  std::string where_;
};

bool parse_wave(std::string_view name, Wave& wave) {
  static constexpr std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                 {"square", Wave::Square},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}};
  for (const auto& [n, w] : kWaves)
    if (n == name) {
      wave = w;
      return true;
    }
  return false;
}

void read_layer(const json& j, OscLayer& layer, std::string& error, const std::string& where) {
  Fields f(j, error, where);
  f.only(
      {"wave", "freq", "freq_end", "sweep", "duty", "start", "duration", "gain", "env", "vibrato", "lowpass", "seed"});
  std::string wave = "sine", sweep = "exp";
  f.text("wave", wave);
  if (f.ok() && !parse_wave(wave, layer.wave)) f.fail("unknown wave '" + wave + "'");
  // Noise without a "freq" must become white noise; otherwise the 440 Hz default of OscLayer would
  // turn it into sample-and-hold noise.
  if (layer.wave == Wave::Noise && f.ok() && !f.find("freq")) layer.freq = 0;
  f.number("freq", layer.freq, layer.wave == Wave::Noise ? 0.f : 1.f, kMaxFreq);
  f.number("freq_end", layer.freq_end, 0, kMaxFreq);
  f.text("sweep", sweep);
  if (f.ok() && sweep != "exp" && sweep != "linear") f.fail("unknown sweep '" + sweep + "'");
  layer.exp_sweep = sweep == "exp";
  f.number("duty", layer.duty, 0.01f, 0.99f);
  f.number("start", layer.start, 0, Synth::kMaxClipSeconds);
  f.number("duration", layer.duration, 0, Synth::kMaxClipSeconds);
  f.number("gain", layer.gain, 0, 10);
  f.number("lowpass", layer.lowpass, 0, kMaxFreq);
  float seed = 1;
  // The upper limit fits in uint32_t, so the cast below is well defined; a fraction is dropped.
  f.number("seed", seed, 0, 1e9f);
  layer.seed = static_cast<uint32_t>(seed);
  if (const json* env = f.find("env")) {
    // Shares the error string with f, so a bad envelope also fails the layer and whatever contains
    // it.
    Fields e(*env, error, where + " env");
    e.only({"attack", "decay", "sustain", "release"});
    e.number("attack", layer.env.attack, 0, 10);
    e.number("decay", layer.env.decay, 0, 10);
    e.number("sustain", layer.env.sustain, 0, 1);
    e.number("release", layer.env.release, 0, 10);
  }
  if (const json* vib = f.find("vibrato")) {
    Fields v(*vib, error, where + " vibrato");
    v.only({"rate", "depth"});
    v.number("rate", layer.vibrato_rate, 0, 50);
    v.number("depth", layer.vibrato_depth, 0, 12);
  }
}

// The tokens are views into text, which must stay alive and unchanged while they are used.
std::vector<std::string_view> split_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t begin = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > begin) tokens.push_back(text.substr(begin, i - begin));
  }
  return tokens;
}

// Splits a chord at each '+': "C4+E4" gives two frequencies, and "x" stands for base. An empty
// piece in the middle, as in "C4++E4", is refused by note_frequency.
bool token_frequencies(std::string_view token, float base, std::vector<float>& freqs) {
  freqs.clear();
  while (!token.empty()) {
    size_t plus = token.find('+');
    std::string_view one = token.substr(0, plus);
    float hz = base;
    if (one != "x" && !note_frequency(one, hz)) return false;
    freqs.push_back(hz);
    if (plus == std::string_view::npos) break;
    token.remove_prefix(plus + 1);
  }
  return !freqs.empty();
}

struct Timing {
  float tempo = 0;   // beats per minute; 0 when the clip has no tempo
  float length = 0;  // seconds the tracks fill; 0 = as long as the longest pattern
};

// Lays a track's notes out as layers of its instrument.
void read_track(const json& j, const Timing& timing, std::vector<OscLayer>& layers, std::string& error,
                const std::string& where) {
  Fields f(j, error, where);
  f.only({"instrument", "notes", "step", "gate", "repeat"});
  // Has to come before the step length is worked out, which divides by the tempo.
  if (f.ok() && timing.tempo <= 0) return f.fail("tracks need a 'tempo'");
  OscLayer instrument;
  if (const json* inst = f.find("instrument"))
    read_layer(*inst, instrument, error, where + " instrument");
  else
    f.fail("has no 'instrument'");
  std::string notes;
  float step = 0.5f, gate = 0.9f;
  bool repeat = true;
  f.text("notes", notes);
  f.number("step", step, 1.f / 64, 16);
  f.number("gate", gate, 0.05f, 1);
  f.boolean("repeat", repeat);
  if (!f.ok()) return;
  const std::vector<std::string_view> tokens = split_tokens(notes);
  if (tokens.empty()) return f.fail("has no notes");
  // A step of 0.5 beats at 120 beats per minute lasts 0.25 s, so three tokens make a 0.75 s
  // pattern.
  const float step_seconds = step * 60.f / timing.tempo;
  const float pattern_seconds = step_seconds * static_cast<float>(tokens.size());
  const float length = timing.length > 0 ? timing.length : pattern_seconds;
  // Rounds up so the last pass may be partial: a 2 s clip with a 0.75 s pattern takes 3 passes.
  // The small subtraction stops float error in an exact fit from adding another pass.
  const int passes = repeat ? std::max(1, static_cast<int>(std::ceil(length / pattern_seconds - 1e-4f))) : 1;
  // "x" plays the instrument's own frequency, which for white noise is 0.
  const float own = instrument.freq;
  std::vector<float> freqs;
  for (int pass = 0; pass < passes; ++pass) {
    size_t first_layer = layers.size();  // of the note now sounding, for "-"
    // Marks where the latest note or chord begins in layers, while first_layer marks the start of
    // the whole pass. A "-" that opens a pass finds nothing to extend.
    size_t held_from = layers.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
      std::string_view token = tokens[i];
      float start = step_seconds * static_cast<float>(static_cast<size_t>(pass) * tokens.size() + i);
      if (token == "-") {
        // Lengthens every note of a held chord. "C4 - -" with 0.25 s steps grows to 0.75 s, before
        // the gate is applied.
        for (size_t k = held_from; k < layers.size(); ++k) layers[k].duration += step_seconds;
        continue;
      }
      // Moved before the rest test, so a "-" after "." holds nothing and does not revive the
      // earlier note.
      held_from = layers.size();
      if (token == ".") continue;
      if (!token_frequencies(token, own, freqs)) return f.fail("unknown note '" + std::string(token) + "'");
      // Comes after the token is parsed, so a misspelt note is reported even where it would start
      // past the end of the clip.
      if (start >= length - 1e-4f) continue;
      for (float hz : freqs) {
        OscLayer note = instrument;
        note.start = start;
        note.freq = hz;
        // Keeps the sweep's ratio at any pitch: an instrument falling from 200 to 50 Hz, played at
        // 400 Hz, falls to 100 Hz.
        if (instrument.freq_end > 0 && own > 0) note.freq_end = std::min(kMaxFreq, instrument.freq_end * hz / own);
        note.duration = step_seconds;
        // The layer index gives each note its own noise seed, so repeated drum hits differ while
        // the clip still renders the same every time.
        note.seed = instrument.seed + static_cast<uint32_t>(layers.size());
        layers.push_back(note);
      }
      if (layers.size() > kMaxLayersPerClip) return f.fail("has too many notes");
    }
    // Applied once the holds are known, so it shortens the full held note. Starting at first_layer
    // keeps earlier passes and tracks from being shortened again.
    for (size_t k = first_layer; k < layers.size(); ++k) layers[k].duration *= gate;
  }
}

}  // namespace

bool note_frequency(std::string_view name, float& hz) {
  // Semitones above C, since octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // The length test must come first: for "C#" i is already past the end, and name[i] is then not
  // read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  // "C#5" gives 12 * 6 + 1 = 73, four semitones above A4 at 69, so about 554.4 Hz. "Cb4" gives 59,
  // the same as "B3".
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  hz = 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
  return true;
}

bool parse_clip_recipes(const json& clip, bool loop, std::vector<ClipRecipe>& out, std::string& error) {
  // A message left from an earlier call would make every read below do nothing.
  error.clear();
  ClipRecipe recipe;
  recipe.wrap_tail = loop;
  Fields f(clip, error, "clip");
  f.only({"layers", "tracks", "tempo", "bars", "beats_per_bar", "length", "peak", "variants"});
  Timing timing;
  float bars = 0, beats_per_bar = 4;
  f.number("tempo", timing.tempo, 20, 400);
  f.number("bars", bars, 0, 64);
  f.number("beats_per_bar", beats_per_bar, 1, 16);
  f.number("length", recipe.length, 0, Synth::kMaxClipSeconds);
  f.number("peak", recipe.peak, 0, 1);
  if (f.ok() && bars > 0) {
    if (timing.tempo <= 0)
      f.fail("'bars' needs a 'tempo'");
    else
      recipe.length = bars * beats_per_bar * 60.f / timing.tempo;
    if (recipe.length > Synth::kMaxClipSeconds) f.fail("is longer than the longest clip allowed");
  }
  // Must follow the bars calculation and precede the tracks, which use it to decide how many
  // passes to lay out.
  timing.length = recipe.length;
  const json* layers = f.find("layers");
  const json* tracks = f.find("tracks");
  if (f.ok() && !layers && !tracks) f.fail("has neither 'layers' nor 'tracks'");
  if (layers && !layers->is_array()) f.fail("'layers' is not a list");
  if (tracks && !tracks->is_array()) f.fail("'tracks' is not a list");
  for (size_t i = 0; f.ok() && layers && i < layers->size(); ++i) {
    OscLayer layer;
    read_layer((*layers)[i], layer, error, fmt::format("layer {}", i + 1));
    recipe.layers.push_back(layer);
  }
  for (size_t i = 0; f.ok() && tracks && i < tracks->size(); ++i)
    read_track((*tracks)[i], timing, recipe.layers, error, fmt::format("track {}", i + 1));
  // Without "variants" the single factor 1 yields one recipe at the written pitch.
  std::vector<float> variants{1.f};
  if (const json* v = f.find("variants")) {
    if (!v->is_array() || v->empty() || v->size() > 16)
      f.fail("'variants' is not a list of 1 to 16 factors");
    else
      variants.clear();
    for (size_t i = 0; f.ok() && i < v->size(); ++i) {
      const json& factor = (*v)[i];
      if (!factor.is_number() || !(factor.get<float>() >= 0.25f && factor.get<float>() <= 4.f))
        f.fail("variant factors must be numbers in [0.25, 4]");
      else
        variants.push_back(factor.get<float>());
    }
  }
  // Nothing has been appended to out yet, so a failure leaves it untouched.
  if (!f.ok()) return false;
  for (float factor : variants) {
    ClipRecipe pitched = recipe;
    for (OscLayer& l : pitched.layers) {
      // Only pitch changes, not timing. A frequency of 0 stays 0, so white noise remains white and
      // a layer without a sweep gains none.
      l.freq = std::min(kMaxFreq, l.freq * factor);
      l.freq_end = std::min(kMaxFreq, l.freq_end * factor);
    }
    out.push_back(std::move(pitched));
  }
  return true;
}

AudioClipPtr Synth::clip_from_json(std::string_view json_text, std::string name, bool loop) {
  // With exceptions turned off, bad text comes back as a discarded value, not as a throw.
  json parsed = json::parse(json_text, nullptr, false);
  std::vector<ClipRecipe> recipes;
  std::string error;
  if (parsed.is_discarded()) {
    error = "not valid JSON";
  } else {
    try {
      parse_clip_recipes(parsed, loop, recipes, error);
    } catch (const json::exception& e) {
      recipes.clear();
      error = e.what();
    }
  }
  if (recipes.empty()) {
    Log::errorf("AUDIO: clip '{}' not made: {}", name, error.empty() ? "no recipe" : error);
    return nullptr;
  }
  // Only the first variant is rendered here; the others are dropped.
  return render(recipes.front(), std::move(name));
}

}  // namespace engine
