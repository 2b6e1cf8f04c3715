/*
 * Plays clips through a fixed set of voices and sums them into one stereo buffer. play() claims a
 * slot and returns its index and generation, which later calls check through live_voice() before
 * touching the voice. mix() derives target gains from volume, group, master, pan and distance,
 * ramps each voice towards them and soft-clips the sum, while advance() only moves the cursors.
 * Parameter changes recompute group_gains_, so mixing reads ready linear gains. The private
 * methods take no lock themselves and rely on their callers holding mutex_.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/decibel.hpp"

namespace engine {
namespace {

bool finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A NaN or infinite volume becomes silence instead of spreading through the summed buffer.
float sane_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 4.f) : 0.f; }

// Linear up to the knee, then bends smoothly towards +-1 so loud moments squash instead of wrap.
float soft_clip(float x) {
  // The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 gives 0.8 + 0.2
  // * tanh(1), about 0.95, and larger inputs approach 1 without passing it.
  constexpr float kKnee = 0.8f, kRoom = 1.f - kKnee;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -bent : bent;
}

}  // namespace

Mixer::Mixer(MixerSettings settings) : settings_(settings) {
  // At least one voice exists, and the pool keeps this size for the mixer's lifetime, so an index
  // in a VoiceId stays in range.
  voices_.resize(static_cast<size_t>(std::max(1, settings_.voice_count)));
  parameters_.reserve(8);
  expose_parameter("master_vol", MixerGroup::Master);
  expose_parameter("music_vol", MixerGroup::Music);
  expose_parameter("sfx_vol", MixerGroup::Sfx);
}

bool Mixer::expose_parameter(std::string_view name, MixerGroup group, float initial_db) {
  std::lock_guard lock(mutex_);
  if (name.empty()) return false;
  for (const Parameter& p : parameters_)
    if (p.name == name) return false;
  // An infinite start value becomes 0 dB here, whereas set_parameter() clamps infinity to the
  // nearer limit.
  float db = std::isfinite(initial_db) ? std::clamp(initial_db, kSilenceDb, kMaxDb) : 0.f;
  parameters_.push_back({std::string(name), group, db});
  update_group_gains();
  return true;
}

bool Mixer::set_parameter(std::string_view name, float db) {
  // NaN has to be refused first, because std::clamp would pass it through.
  if (std::isnan(db)) return false;
  std::lock_guard lock(mutex_);
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    p.db = std::clamp(db, kSilenceDb, kMaxDb);
    update_group_gains();
    return true;
  }
  return false;
}

bool Mixer::get_parameter(std::string_view name, float& db) const {
  std::lock_guard lock(mutex_);
  for (const Parameter& p : parameters_) {
    if (p.name != name) continue;
    db = p.db;
    return true;
  }
  return false;
}

float Mixer::group_gain(MixerGroup group) const {
  std::lock_guard lock(mutex_);
  return group_gains_[static_cast<int>(group)];
}

// Adding decibels multiplies gains: two parameters at -6 dB make -12 dB, a gain of about 0.25. A
// group without parameters sums to 0 dB, which is a gain of 1.
void Mixer::update_group_gains() {
  float sum[kMixerGroupCount] = {0, 0, 0};
  bool silenced[kMixerGroupCount] = {false, false, false};
  for (const Parameter& p : parameters_) {
    int g = static_cast<int>(p.group);
    sum[g] += p.db;
    // Any slider at the bottom mutes its group, whatever the others add.
    if (p.db <= kSilenceDb) silenced[g] = true;
  }
  for (int g = 0; g < kMixerGroupCount; ++g) group_gains_[g] = silenced[g] ? 0.f : db_to_gain(sum[g]);
}

// Takes the first slot that is not playing, whether never used or finished. Returns -1 when every
// voice is a playing loop.
int Mixer::pick_slot() const {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].state != VoiceState::Playing) return static_cast<int>(i);
  // All busy: steal the oldest one-shot; loops (music, ambiences) are never cut.
  int oldest = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.params.loop) continue;
    // started holds the play counter's value at the start, so the smaller number is the older
    // voice.
    if (oldest < 0 || v.started < voices_[static_cast<size_t>(oldest)].started) oldest = static_cast<int>(i);
  }
  return oldest;
}

VoiceId Mixer::play(AudioClipPtr clip, const VoiceParams& params) {
  if (!clip || clip->frame_count() == 0) return {};
  std::lock_guard lock(mutex_);
  int slot = pick_slot();
  if (slot < 0) return {};
  Voice& v = voices_[static_cast<size_t>(slot)];
  // A new generation makes ids from the slot's earlier sound stale. On wrap-around 0 is skipped
  // because it marks an invalid id; a slot used for the first time keeps its initial 1.
  if (v.state != VoiceState::Free && ++v.generation == 0) v.generation = 1;
  // Dropping the old reference here, on the main thread, keeps frees out of mix().
  v.keep = std::move(clip);
  v.clip = v.keep.get();
  v.cursor = 0;
  v.params = params;
  // An out-of-range group would index past the end of group_gains_.
  if (static_cast<int>(params.group) >= kMixerGroupCount) v.params.group = MixerGroup::Sfx;
  v.params.volume = sane_volume(params.volume);
  // NaN must go before the clamp, which would let it through.
  if (!std::isfinite(v.params.pan)) v.params.pan = 0;
  v.params.pan = std::clamp(v.params.pan, -1.f, 1.f);
  // Placing the voice at the listener gives a spatial sound zero distance and a centred pan.
  if (!finite(v.params.position)) v.params.position = listener_;
  if (!std::isfinite(v.params.min_distance)) v.params.min_distance = 4;
  v.state = VoiceState::Playing;
  v.fresh = true;
  v.started = ++play_counter_;
  return {static_cast<uint32_t>(slot), v.generation};
}

Mixer::Voice* Mixer::live_voice(VoiceId id) {
  if (!id.valid() || id.index >= voices_.size()) return nullptr;
  Voice& v = voices_[id.index];
  // Both tests are needed: the generation catches a reused slot, the state catches a sound that
  // has ended while its slot still waits for reuse.
  return v.generation == id.generation && v.state == VoiceState::Playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::live_voice(VoiceId id) const { return const_cast<Mixer*>(this)->live_voice(id); }

bool Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = live_voice(id);
  if (!v) return false;
  // Only the state changes, so the sound is cut without a fade at the next buffer. The slot holds
  // its clip until play() reuses it or stop_all() drops it.
  v->state = VoiceState::Finished;
  return true;
}

void Mixer::stop_all() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state == VoiceState::Playing) v.state = VoiceState::Finished;
    // No voice is playing by now, and mixing reads clip only for playing voices, so the pointer
    // can go together with its owner.
    v.clip = nullptr;
    v.keep.reset();
  }
}

bool Mixer::is_playing(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return live_voice(id) != nullptr;
}

bool Mixer::set_position(VoiceId id, Vec3 position) {
  if (!finite(position)) return false;
  std::lock_guard lock(mutex_);
  Voice* v = live_voice(id);
  if (!v) return false;
  v->params.position = position;
  return true;
}

bool Mixer::set_volume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  Voice* v = live_voice(id);
  if (!v) return false;
  v->params.volume = sane_volume(volume);
  return true;
}

double Mixer::voice_time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = live_voice(id);
  return v ? static_cast<double>(v->cursor) / AudioClip::kSampleRate : -1.0;
}

void Mixer::set_listener(Vec3 position) {
  if (!finite(position)) return;
  std::lock_guard lock(mutex_);
  listener_ = position;
}

Vec3 Mixer::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

int Mixer::playing_count() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.state == VoiceState::Playing;
  return n;
}

void Mixer::target_gains(const Voice& v, float& left, float& right) const {
  const VoiceParams& p = v.params;
  float gain = p.volume * group_gains_[static_cast<int>(p.group)];
  // A voice sent straight to Master already has this gain from the line above and must not get it
  // twice.
  if (p.group != MixerGroup::Master) gain *= group_gains_[static_cast<int>(MixerGroup::Master)];
  float pan = p.pan;
  if (p.spatial) {
    Vec3 offset = p.position - listener_;
    // With a width of 15, a sound 7.5 units to the right gets pan 0.5, hence half gain on the left
    // and full gain on the right.
    pan = settings_.pan_width > 0 ? std::clamp(offset.x / settings_.pan_width, -1.f, 1.f) : 0.f;
    // The floor keeps a zero or negative minimum from making the falloff zero, negative or
    // undefined.
    float min_distance = std::max(p.min_distance, 0.01f);
    float distance = offset.length();
    // With a minimum of 4, a rolloff of 0.5 and a distance of 12, the factor is 4 / (4 + 0.5 * 8)
    // = 0.5.
    if (distance > min_distance) gain *= min_distance / (min_distance + settings_.rolloff * (distance - min_distance));
  }
  // Balance law: the centre is unity on both sides, so a 2D sound plays at its recorded level.
  left = gain * std::min(1.f, 1.f - pan);
  right = gain * std::min(1.f, 1.f + pan);
}

// Adds one voice into the buffer. frames must not be 0, as the ramp divides by it, and the clip
// must not be empty, or a loop would never use up remaining; mix() and play() rule these out.
void Mixer::mix_voice(Voice& v, float* out, size_t frames) {
  float target_left, target_right;
  target_gains(v, target_left, target_right);
  if (v.fresh) {
    v.gain_left = target_left;
    v.gain_right = target_right;
    v.fresh = false;
  }
  // Ramp gain changes over the buffer: a slider move or a pan sweep must not click.
  float step_left = (target_left - v.gain_left) / static_cast<float>(frames);
  float step_right = (target_right - v.gain_right) / static_cast<float>(frames);
  float gl = v.gain_left, gr = v.gain_right;
  const float* data = v.clip->data();
  size_t length = v.clip->frame_count();
  size_t remaining = frames;
  while (remaining > 0) {
    // Each pass ends at the end of the buffer or of the clip, so a short loop wraps several times:
    // 300 frames looped into a buffer of 1024 make chunks of 300, 300, 300 and 124.
    size_t chunk = std::min(remaining, length - v.cursor);
    // A clip made without its samples plays silent for its length.
    const float* src = data ? data + v.cursor : nullptr;
    for (size_t i = 0; src && i < chunk; ++i) {
      out[2 * i] += src[i] * gl;
      out[2 * i + 1] += src[i] * gr;
      gl += step_left;
      gr += step_right;
    }
    out += 2 * chunk;
    remaining -= chunk;
    v.cursor += chunk;
    if (v.cursor < length) continue;
    if (!v.params.loop) {
      v.state = VoiceState::Finished;
      break;
    }
    v.cursor = 0;
  }
  // The exact targets are stored instead of gl and gr, so rounding does not build up and a voice
  // that stopped early or has no samples is up to date too.
  v.gain_left = target_left;
  v.gain_right = target_right;
}

void Mixer::mix(float* stereo_out, size_t frames) {
  // Voices add to the buffer, so it has to start at zero; it is also cleared when nothing plays.
  std::fill(stereo_out, stereo_out + 2 * frames, 0.f);
  if (frames == 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.state == VoiceState::Playing) mix_voice(v, stereo_out, frames);
  // Clipping waits for the full sum, since voices limited one by one could still add up past 1.
  for (size_t i = 0; i < 2 * frames; ++i) stereo_out[i] = soft_clip(stereo_out[i]);
}

void Mixer::advance(size_t frames) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state != VoiceState::Playing) continue;
    size_t length = v.clip->frame_count();
    if (v.params.loop) {
      // Reducing frames first keeps the sum small. With length 100, cursor 90 and 250 frames: (90
      // + 50) % 100 = 40.
      v.cursor = (v.cursor + frames % length) % length;
    } else if (frames >= length - v.cursor) {
      v.state = VoiceState::Finished;
    } else {
      v.cursor += frames;
    }
    // Gains are not followed here, so the next mix() starts at the target instead of ramping from
    // an outdated value.
    v.fresh = true;
  }
}

}  // namespace engine
