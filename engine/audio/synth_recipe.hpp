#pragma once
// The JSON form of a clip recipe, read into ClipRecipe values for Synth::render.
//
// clip:   { "layers": [layer...], "tracks": [track...], "tempo": bpm, "bars": n,
//           "beats_per_bar": 4, "length": s, "peak": 0.8, "variants": [1, 1.06, ...] }
//         "bars" (needs "tempo") fixes a loop's length; "variants" makes one clip per pitch factor.
// layer:  { "wave": "sine|square|triangle|saw|noise", "freq": hz, "freq_end": hz,
//           "sweep": "exp|linear", "duty": 0.5, "start": s, "duration": s, "gain": g,
//           "env": {"attack": s, "decay": s, "sustain": level, "release": s},
//           "vibrato": {"rate": hz, "depth": semitones}, "lowpass": hz, "seed": n }
// track:  { "instrument": layer, "notes": "C4 - E4 . G4+B4 x", "step": beats, "gate": 0.9,
//           "repeat": true }
//         One token per step: a note ("C4", "F#3", "Bb2"), a chord joined by '+', "x" for the
//         instrument's own frequency (drums), "." for a rest, "-" to hold the previous note.
//         A repeating track fills the clip's length with its pattern.
// Unknown keys are errors: a typo in a recipe must not quietly change a sound.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.hpp"

namespace engine {

// Appends the recipes of one clip (several with "variants") to `out`. On a malformed recipe
// returns false with `error` saying where, and leaves `out` as it was.
bool parse_clip_recipes(const nlohmann::json& clip, bool loop, std::vector<ClipRecipe>& out, std::string& error);

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb2"; false for anything else.
bool note_frequency(std::string_view name, float& hz);

}  // namespace engine
