/*
 * Turns a clip recipe into samples. clip_frames fixes the buffer length first, each layer is then
 * added into that one buffer by render_layer, and the finished sum is scaled as a whole to the
 * recipe's peak. Because of that last step, a layer's gain sets its balance against the other
 * layers, not the final loudness, unless the peak is 0. The silent path shares the length
 * calculation, so both kinds of clip have the same duration.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.hpp"

namespace engine {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// Softens the step of a naive square or saw so high notes do not alias into whistles.
float poly_blep(float t, float dt) {
  // t is the phase in turns and dt the phase step per sample. Right after the wrap this runs from
  // -1 up to 0, so a square's +1 at phase 0 becomes 0, halfway up the jump. A dt of 0 fails both
  // tests and never divides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

// sin(2 pi turns) from a table: std::sin per sample was most of the start-up synthesis time.
float sine_turns(float turns) {
  constexpr size_t kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (size_t i = 0; i <= kSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * double(i) / kSize));
    return t;
  }();
  float x = (turns - std::floor(turns)) * kSize;
  // A tiny negative input can round to exactly one full turn, making x 4096. The cap then gives i
  // = 4095 with frac = 1, which reads the extra last entry and nothing beyond it.
  size_t i = std::min(static_cast<size_t>(x), kSize - 1);
  float frac = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// Xorshift generator giving values from -1 to 1. A state of 0 would stay 0 for good, which is why
// render_layer replaces seed 0 with 1.
struct Noise {
  uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

// Release fades from the level reached when the gate ends, not from sustain: with attack 0.1 and
// gate 0.05 it starts at 0.5. held() reads env_ during construction, so env_ must stay declared
// before at_gate_.
class EnvelopeShape {
 public:
  EnvelopeShape(const Envelope& env, float gate) : env_(env), gate_(gate), at_gate_(held(gate)) {}
  float at(float t) const {
    if (t <= gate_) return held(t);
    if (env_.release <= 0) return 0.f;
    return std::max(0.f, at_gate_ * (1.f - (t - gate_) / env_.release));
  }

 private:
  float held(float t) const {
    if (t < env_.attack) return t / env_.attack;
    t -= env_.attack;
    if (t < env_.decay) return 1.f - (1.f - env_.sustain) * (t / env_.decay);
    return env_.sustain;
  }
  Envelope env_;
  float gate_;
  float at_gate_;
};

float layer_end(const OscLayer& l) { return l.start + l.duration + std::max(0.f, l.env.release); }

void render_layer(const OscLayer& layer, std::vector<float>& out, bool wrap) {
  const float max_seconds = Synth::kMaxClipSeconds;
  const float release = layer.env.release;
  // Written as a negated "all in range" so that NaN fails too. The limits also keep the float to
  // size_t casts below in range.
  if (!(layer.duration >= 0 && layer.duration <= max_seconds && release <= max_seconds && layer.start >= 0 &&
        layer.start <= max_seconds && std::isfinite(layer.freq)))
    return;  // nonsense from a hand-built recipe: skip the layer rather than run away
  const size_t length = out.size();
  const size_t first = static_cast<size_t>(std::max(0.f, layer.start) * kRate);
  const size_t count = static_cast<size_t>((layer.duration + std::max(0.f, layer.env.release)) * kRate);
  // An empty buffer has to stop here even when wrapping, since the modulo below would divide by
  // zero.
  if (length == 0 || (!wrap && first >= length)) return;
  const EnvelopeShape envelope(layer.env, layer.duration);
  const float f0 = layer.freq;
  const float f1 = layer.freq_end > 0 ? layer.freq_end : layer.freq;
  const float log_ratio = f0 > 0 && f1 > 0 ? std::log(f1 / f0) : 0.f;
  // A smoothing of 1 makes both filter stages copy their input, which is how the filter is
  // switched off.
  const float smoothing = layer.lowpass > 0 ? 1.f - std::exp(-2.f * kPi * layer.lowpass / kRate) : 1.f;
  Noise noise{layer.seed ? layer.seed : 1u};
  float phase = 0, held_noise = noise.next(), low1 = 0, low2 = 0;
  // The sweep runs incrementally (a per-sample factor or step) and stops at the end of the gate.
  const size_t sweep_samples = std::max<size_t>(1, static_cast<size_t>(layer.duration * kRate));
  const float sweep_factor = std::exp(log_ratio / static_cast<float>(sweep_samples));
  const float sweep_step = (f1 - f0) / static_cast<float>(sweep_samples);
  const bool sweeping = f1 != f0;
  const bool vibrato = layer.vibrato_depth != 0 && layer.vibrato_rate > 0;
  // 2^(d/12) ~ 1 + d ln2 / 12 is within 0.2% for the few semitones a vibrato swings.
  const float vibrato_scale = layer.vibrato_depth * std::log(2.f) / 12.f;
  const float vibrato_step = layer.vibrato_rate / kRate;
  float swept = f0, vibrato_phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float f = swept;
    // Advanced after f is taken, so the first sample sounds at f0, and the release holds the final
    // frequency. Vibrato changes only f, so its swing never builds up in the sweep.
    if (sweeping && i < sweep_samples) swept = layer.exp_sweep ? swept * sweep_factor : swept + sweep_step;
    if (vibrato) {
      f *= 1.f + vibrato_scale * sine_turns(vibrato_phase);
      vibrato_phase += vibrato_step;
      if (vibrato_phase >= 1.f) vibrato_phase -= 1.f;
    }
    // At most half a turn per sample, so a single subtraction is enough to wrap the phase.
    const float dt = std::min(f / kRate, 0.5f);
    float osc = 0;
    switch (layer.wave) {
      case Wave::Sine: osc = sine_turns(phase); break;
      case Wave::Square:
        osc = phase < layer.duty ? 1.f : -1.f;
        osc += poly_blep(phase, dt);
        {
          // The falling edge sits at the duty point; shifting the phase moves it to 0, where
          // poly_blep expects a step.
          float shifted = phase + 1.f - layer.duty;
          osc -= poly_blep(shifted >= 1.f ? shifted - 1.f : shifted, dt);
        }
        break;
      case Wave::Triangle: osc = 4.f * std::fabs(phase - 0.5f) - 1.f; break;
      case Wave::Saw: osc = 2.f * phase - 1.f - poly_blep(phase, dt); break;
      case Wave::Noise: osc = f > 0 ? held_noise : noise.next(); break;
    }
    phase += dt;
    if (phase >= 1.f) {
      phase -= 1.f;
      held_noise = noise.next();
    }
    low1 += smoothing * (osc * envelope.at(t) * layer.gain - low1);
    low2 += smoothing * (low1 - low2);
    size_t at = first + i;
    if (at >= length) {
      if (!wrap) break;
      // Modulo rather than one subtraction, because a layer may run round a short loop several
      // times.
      at %= length;
    }
    out[at] += low2;
  }
}

}  // namespace

namespace {

size_t clip_frames(const ClipRecipe& recipe) {
  float seconds = recipe.length;
  // A given length wins even when layers run past it; they are then cut or wrapped.
  if (!(seconds > 0))
    for (const OscLayer& l : recipe.layers) seconds = std::max(seconds, layer_end(l));
  seconds = std::clamp(seconds, 0.f, Synth::kMaxClipSeconds);
  return static_cast<size_t>(seconds * kRate);
}

}  // namespace

AudioClipPtr Synth::silent(const ClipRecipe& recipe, std::string name) {
  return std::make_shared<const AudioClip>(std::move(name), clip_frames(recipe));
}

AudioClipPtr Synth::render(const ClipRecipe& recipe, std::string name) {
  std::vector<float> samples(clip_frames(recipe), 0.f);
  for (const OscLayer& l : recipe.layers) render_layer(l, samples, recipe.wrap_tail);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Near-silent buffers are left alone instead of dividing by almost zero.
  if (recipe.peak > 0 && peak > 1e-6f) {
    const float scale = recipe.peak / peak;
    for (float& s : samples) s *= scale;
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace engine
