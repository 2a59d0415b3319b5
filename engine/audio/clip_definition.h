#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// One note of a melody clip: a pitch held for a time. A frequency of 0 is a rest.
struct NoteDefinition {
  float frequency = 440.0f;  ///< Hz
  float duration = 0.25f;    ///< seconds
};

/// A synthesised sound, made from data. Every time is in seconds, every frequency in Hz.
/// With `notes` empty the clip is one tone sweeping from `frequency` to `endFrequency` over
/// `duration`; otherwise it is the notes one after the other, each shaped by the envelope.
/// With `layers` the clip is instead its layers mixed (a chord, a drum part under a tune, a
/// click over a body), each layer a clip of its own; `volume` then scales the mix.
struct ClipDefinition {
  Waveform waveform = Waveform::Sine;
  float frequency = 440.0f;
  /// Pitch at the end of the tone; a negative value means "same as `frequency`" (no sweep).
  float endFrequency = -1.0f;
  float duration = 0.2f;
  float volume = 0.8f;  ///< 0..1 peak amplitude
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;  ///< level held after the decay, 0..1 of the peak
  float release = 0.08f;
  /// Fraction of a square wave's period spent high, 0..1.
  float dutyCycle = 0.5f;
  /// Seed of the noise generator: equal seeds give equal noise.
  std::uint32_t noiseSeed = 1;
  std::vector<NoteDefinition> notes;
  /// Times the notes are played one after the other (a repeated pattern), at least 1.
  int repeat = 1;
  /// Pitch at the end of each note as a factor of its start (a kick drum falls, 1 holds).
  float sweep = 1.0f;
  /// Cut-offs in Hz of a two-pole low-pass and a one-pole high-pass; 0 leaves that end of the
  /// spectrum as it is.
  float lowPass = 0.0f;
  float highPass = 0.0f;
  /// Seconds of silence before this sound starts (used by layers).
  float delay = 0.0f;
  /// The layers mixed into this clip; a layer has no layers of its own.
  std::vector<ClipDefinition> layers;
};

}  // namespace engine
