#pragma once
// Builds clips from small JSON sound definitions, so the game ships no
// recorded audio. A definition (every key but "duration"/"frequency" on a
// voice is optional; times in seconds, frequencies in Hz, volumes 0..1):
//
// {
//   "volume": 0.8,          master gain, applied after mixing (default 1)
//   "loop": false,          true: whatever rings past the end is wrapped onto the
//                           start, so the clip repeats without a seam
//   "length": 2.0,          clip length; default: a sequence's span, else the
//                           end of the last voice (a loop: its last note-off)
//   "seed": 1,              noise seed (whole number); rendering is deterministic
//   "voices": [ {           sounds placed at a fixed time, layered by summing
//       "wave": "sine",     sine | square | triangle | saw | noise
//       "start": 0.0, "duration": 0.3,      note-on time and how long it is held
//       "frequency": 440,   0 < f <= 20000; for noise, new random values a second
//       "slideTo": 220,     glide to this frequency over the held duration
//       "glide": "exponential",  exponential (even in pitch, default) or linear (even in Hz)
//       "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.05,
//       "volume": 1,
//       "duty": 0.5 } ],    square only: the high part of each cycle, 0.01..0.99
//   "instruments": { "pluck": { wave, attack, decay, sustain, release, volume, duty,
//                               "slide": semitones over each note, glide } },
//   "sequence": { "bpm": 80, "beats": 32,   one pass lasts `beats` beats
//                 "loops": 1,               passes played back to back
//                 "notes": [ { "at": 0, "length": 4, "note": "A2" (or MIDI 0..127),
//                              "instrument": "pluck", "volume": 1 } ] }
// }
//
// Envelopes are straight-line ADSR segments from 0; the held part ends at
// `duration` and the release starts from wherever the envelope is, so a short
// note never jumps. Each segment lasts at least 2 ms so nothing clicks. The mix
// is scaled down if it would pass 1 and clamped to [-1, 1]. The limits on
// length, voices and total work are in sound_definition.hpp.
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_definition.hpp"
#include "engine/data/asset_error.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace engine {

// Renders a definition already read; the clip is named `name`.
AudioClip synthesise(const SoundDefinition& def, const std::string& name);

// Reads and renders `def`; content errors throw AssetError naming `fileName`
// and the JSON path of the field. The clip is named `fileName`.
AudioClip synthesise(const nlohmann::json& def, const std::string& fileName);

// Reads and renders a definition file; `displayName` names it in errors and is the clip's name.
AudioClip loadClipFile(const std::filesystem::path& path, const std::string& displayName);

} // namespace engine
