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

std::size_t SamplesFor(float seconds) {
  // A ceiling that stops a typo in the data from allocating gigabytes.
  const float capped = std::min(NonNegative(seconds), MAX_SYNTH_SECONDS);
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
      // Centred on zero whatever the duty cycle (an offset would only waste headroom and
      // click at each note's start), and scaled back to a peak of 1.
      return ((phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f)) /
             (1.0f + std::fabs(2.0f * duty - 1.0f));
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

/// A two-pole low-pass (two one-pole stages: it also keeps the aliases of bright waves down)
/// and a gentle one-pole high-pass, their state kept across the notes of a voice.
class ToneFilter {
 public:
  explicit ToneFilter(const ClipDefinition& d)
      : lowPass_(Coefficient(d.lowPass)), highPass_(Coefficient(d.highPass)) {}

  float Apply(float x) {
    if (lowPass_ > 0.0f) {
      low1_ += lowPass_ * (x - low1_);
      low2_ += lowPass_ * (low1_ - low2_);
      x = low2_;
    }
    if (highPass_ > 0.0f) {
      rumble_ += highPass_ * (x - rumble_);
      x -= rumble_;
    }
    return x;
  }

 private:
  static float Coefficient(float cutoff) {
    if (!std::isfinite(cutoff) || cutoff <= 0.0f) {
      return 0.0f;
    }
    const float hz = std::min(cutoff, AUDIO_SAMPLE_RATE * 0.45f);
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / AUDIO_SAMPLE_RATE);
  }

  float lowPass_;
  float highPass_;
  float low1_ = 0.0f;
  float low2_ = 0.0f;
  float rumble_ = 0.0f;
};

/// Adds one tone of n samples, scaled by `gain`, into `mix` from `at` on.
void RenderTone(const ClipDefinition& d, float startHz, float endHz, std::size_t n, float gain,
                NoiseGenerator& noise, ToneFilter& filter, std::vector<float>& mix,
                std::size_t at) {
  const float volume = Clamp01(d.volume) * gain;
  const float duty = std::clamp(std::isfinite(d.dutyCycle) ? d.dutyCycle : 0.5f, 0.01f, 0.99f);
  startHz = std::clamp(NonNegative(startHz), 0.0f, AUDIO_SAMPLE_RATE * 0.5f);
  endHz = std::clamp(NonNegative(endHz), 0.0f, AUDIO_SAMPLE_RATE * 0.5f);
  const bool rest = startHz == 0.0f && endHz == 0.0f;
  double phase = 0.0;
  float held = noise.Next();
  float lastPhase = 0.0f;
  for (std::size_t i = 0; i < n && at + i < mix.size(); ++i) {
    const float progress = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    const float hz = startHz + (endHz - startHz) * progress;
    float value = 0.0f;
    if (!rest) {
      value = Oscillator(d.waveform, static_cast<float>(phase), duty, noise, held, lastPhase);
    }
    phase += static_cast<double>(hz) / AUDIO_SAMPLE_RATE;
    phase -= std::floor(phase);
    mix[at + i] += filter.Apply(value * Envelope(d, i, n)) * volume;
  }
}

int Repeats(const ClipDefinition& d) {
  return std::clamp(d.repeat, 1, 1000);
}

/// Samples of a clip's own sound, its delay included (its layers not).
std::size_t VoiceSampleCount(const ClipDefinition& d) {
  std::size_t total = SamplesFor(d.delay);
  if (d.notes.empty()) {
    return total + SamplesFor(d.duration);
  }
  for (int r = 0; r < Repeats(d); ++r) {
    for (const NoteDefinition& note : d.notes) {
      total += SamplesFor(note.duration);
    }
  }
  return total;
}

/// Adds a clip's own sound (not its layers) into `mix` from `at` on.
void RenderVoice(const ClipDefinition& d, float gain, std::vector<float>& mix, std::size_t at) {
  NoiseGenerator noise(d.noiseSeed);
  ToneFilter filter(d);
  at += SamplesFor(d.delay);
  if (d.notes.empty()) {
    const float end = d.endFrequency < 0.0f ? d.frequency : d.endFrequency;
    RenderTone(d, d.frequency, end, SamplesFor(d.duration), gain, noise, filter, mix, at);
    return;
  }
  const float sweep = std::isfinite(d.sweep) ? std::clamp(d.sweep, 0.0f, 16.0f) : 1.0f;
  for (int r = 0; r < Repeats(d); ++r) {
    for (const NoteDefinition& note : d.notes) {
      const std::size_t n = SamplesFor(note.duration);
      RenderTone(d, note.frequency, note.frequency * sweep, n, gain, noise, filter, mix, at);
      at += n;
    }
  }
}

}  // namespace

std::size_t SynthesizedSampleCount(const ClipDefinition& d) {
  if (d.layers.empty()) {
    return std::min(VoiceSampleCount(d), SamplesFor(MAX_SYNTH_SECONDS));
  }
  std::size_t longest = 0;
  for (const ClipDefinition& layer : d.layers) {
    longest = std::max(longest, VoiceSampleCount(layer));
  }
  return std::min(SamplesFor(d.delay) + longest, SamplesFor(MAX_SYNTH_SECONDS));
}

std::vector<std::int16_t> Synthesize(const ClipDefinition& d) {
  std::vector<float> mix(SynthesizedSampleCount(d), 0.0f);
  if (d.layers.empty()) {
    RenderVoice(d, 1.0f, mix, 0);
  } else {
    const float master = Clamp01(d.volume);
    for (const ClipDefinition& layer : d.layers) {
      RenderVoice(layer, master, mix, SamplesFor(d.delay));
    }
  }
  std::vector<std::int16_t> out;
  out.reserve(mix.size());
  for (float sample : mix) {
    out.push_back(
        static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
  }
  return out;
}

}  // namespace engine
