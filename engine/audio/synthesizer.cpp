/*
 * Renders a clip definition to 16-bit samples. Synthesize reserves the buffer and calls RenderTone
 * once for a plain clip or once per note for a melody; RenderTone steps a phase through the
 * waveform and scales each value by envelope and volume. One noise generator serves the whole
 * clip, so its state carries on from note to note and the seed fixes the entire sequence.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float NonNegative(float v) {
  return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

// A NaN, infinite or negative duration gives no samples; 0.1 seconds gives 4410.
std::size_t SamplesFor(float seconds) {
  // Clips are short sounds; a minute is a generous ceiling that stops a typo in the data
  // from allocating gigabytes.
  const float capped = std::min(NonNegative(seconds), 60.0f);
  return static_cast<std::size_t>(std::lround(capped * AUDIO_SAMPLE_RATE));
}

class NoiseGenerator {
 public:
  // Xorshift can never leave a state of zero, so a zero seed is swapped for a fixed nonzero one.
  explicit NoiseGenerator(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  float Next() {  // xorshift32: tiny, portable and the same on every platform
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by half the 32-bit range and subtracting 1 spreads the state over -1..1.
    return static_cast<float>(state_) / 2147483647.5f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

/// Envelope level (0..1) at sample i of a tone n samples long. The last sample is exactly 0.
float Envelope(const ClipDefinition& d, std::size_t i, std::size_t n) {
  if (n <= 1) {
    return 0.0f;
  }
  const float total = static_cast<float>(n - 1) / AUDIO_SAMPLE_RATE;
  float attack = NonNegative(d.attack);
  float decay = NonNegative(d.decay);
  float release = NonNegative(d.release);
  const float shaped = attack + decay + release;
  // With attack 0.1, decay 0.1 and release 0.2 in a tone of 0.2 seconds, k is 0.5 and the parts
  // become 0.05, 0.05 and 0.1.
  if (shaped > total && shaped > 0.0f) {  // squeeze the shape into a short tone
    const float k = total / shaped;
    attack *= k;
    decay *= k;
    release *= k;
  }
  const float sustain = Clamp01(d.sustain);
  const float t = static_cast<float>(i) / AUDIO_SAMPLE_RATE;
  const float releaseStart = total - release;
  float level;
  // A zero attack or decay makes its test false, which also keeps the division inside from running
  // with zero.
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1.0f - (1.0f - sustain) * ((t - attack) / decay);
  } else {
    level = sustain;
  }
  // Without a release the tone would stop at the sustain level and click, so the end is forced to
  // zero.
  if (i + 1 == n) {
    return 0.0f;
  }
  if (t > releaseStart && release > 0.0f) {
    level *= std::max(0.0f, (total - t) / release);
  }
  return level;
}

float Oscillator(Waveform w, float phase, float duty, NoiseGenerator& noise, float& held,
                 float& lastPhase) {
  switch (w) {
    case Waveform::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
    case Waveform::Noise:
      // Sample-and-hold noise: a new value twice per period, so the frequency sets the colour.
      if (std::floor(phase * 2.0f) != std::floor(lastPhase * 2.0f) || phase < lastPhase) {
        held = noise.Next();
      }
      lastPhase = phase;
      return held;
  }
  return 0.0f;
}

void RenderTone(const ClipDefinition& d, float startHz, float endHz, std::size_t n,
                NoiseGenerator& noise, std::vector<std::int16_t>& out) {
  const float volume = Clamp01(d.volume);
  // At a duty of 0 or 1 a square wave would never change level, hence the narrower limits.
  const float duty = std::clamp(std::isfinite(d.dutyCycle) ? d.dutyCycle : 0.5f, 0.01f, 0.99f);
  // Half the sample rate is the highest frequency the samples can carry; anything above would fold
  // back as a lower tone.
  startHz = std::clamp(NonNegative(startHz), 0.0f, AUDIO_SAMPLE_RATE * 0.5f);
  endHz = std::clamp(NonNegative(endHz), 0.0f, AUDIO_SAMPLE_RATE * 0.5f);
  // A phase that stands still would still give a constant level, such as 1 for a square wave, so a
  // rest is silenced explicitly. A sweep with only one end at zero still sounds.
  const bool rest = startHz == 0.0f && endHz == 0.0f;
  double phase = 0.0;
  // Drawn for every tone, rests included, so adding a rest to a noise melody changes the noise of
  // the notes after it.
  float held = noise.Next();
  float lastPhase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float progress = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    const float hz = startHz + (endHz - startHz) * progress;
    float value = 0.0f;
    if (!rest) {
      value = Oscillator(d.waveform, static_cast<float>(phase), duty, noise, held, lastPhase);
    }
    // Adding up the phase step by step keeps the wave continuous while a sweep changes hz.
    phase += static_cast<double>(hz) / AUDIO_SAMPLE_RATE;
    phase -= std::floor(phase);
    const float sample = value * Envelope(d, i, n) * volume;
    out.push_back(
        static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
  }
}

}  // namespace

std::size_t SynthesizedSampleCount(const ClipDefinition& d) {
  if (d.notes.empty()) {
    return SamplesFor(d.duration);
  }
  std::size_t total = 0;
  for (const NoteDefinition& note : d.notes) {
    // The 60 second cap applies to each note, not to the melody: two notes of 40 seconds give
    // 3528000 samples.
    total += SamplesFor(note.duration);
  }
  return total;
}

std::vector<std::int16_t> Synthesize(const ClipDefinition& d) {
  std::vector<std::int16_t> out;
  out.reserve(SynthesizedSampleCount(d));
  NoiseGenerator noise(d.noiseSeed);
  if (d.notes.empty()) {
    // A negative end frequency means no sweep; zero is a real target to slide down to.
    const float end = d.endFrequency < 0.0f ? d.frequency : d.endFrequency;
    RenderTone(d, d.frequency, end, SamplesFor(d.duration), noise, out);
  } else {
    for (const NoteDefinition& note : d.notes) {
      RenderTone(d, note.frequency, note.frequency, SamplesFor(note.duration), noise, out);
    }
  }
  return out;
}

}  // namespace engine
