/*
 * Play, Stop and SetVolume only edit a channel's voice; Mix does the audio work, summing the
 * playing voices into the block and then passing each sample through Limit in order. Playback
 * positions, voice gains and the limiter's gain persist between calls, so a block continues where
 * the last one ended.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synthesizer.h"

namespace engine {
namespace {

bool InRange(int channel) {
  return channel >= 0 && channel < AUDIO_CHANNEL_COUNT;
}

// NaN becomes 0 here because clamp would let it through, and a NaN gain could never glide back to
// a number.
float Level(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

/// Per-sample factor of a glide that covers about 63 % of the way in `seconds`.
float GlideCoefficient(float seconds) {
  return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(AUDIO_SAMPLE_RATE)));
}

const float VOLUME_GLIDE = GlideCoefficient(0.005f);
const float LIMITER_ATTACK = GlideCoefficient(0.001f);
const float LIMITER_RELEASE = GlideCoefficient(0.15f);
/// Level from which the limiter starts to act; the soft knee above it ends at CEILING.
constexpr float LIMITER_THRESHOLD = 0.66f;

}  // namespace

void VoiceMixer::Play(int channel, const ClipPtr& clip, bool loop, float volume) {
  // An empty clip must be refused: looped, it would make Mix rewind to 0 and read past its end. A
  // refused call leaves the channel's current clip playing.
  if (!InRange(channel) || !clip || clip->Samples().empty()) {
    return;
  }
  Voice& v = voices_[static_cast<std::size_t>(channel)];
  v.clip = clip;
  v.position = 0;
  v.loop = loop;
  v.playing = true;
  // Gain starts at the target, so a clip's onset is not faded in.
  v.volume = v.gain = Level(volume);
}

void VoiceMixer::Stop(int channel) {
  if (InRange(channel)) {
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    v.playing = false;
    v.clip.reset();
  }
}

void VoiceMixer::SetVolume(int channel, float volume) {
  if (InRange(channel)) {
    voices_[static_cast<std::size_t>(channel)].volume = Level(volume);
  }
}

bool VoiceMixer::IsPlaying(int channel) const {
  return InRange(channel) && voices_[static_cast<std::size_t>(channel)].playing;
}

float VoiceMixer::Limit(float sample) {
  const float level = std::fabs(sample);
  const float wanted = level > LIMITER_THRESHOLD ? LIMITER_THRESHOLD / level : 1.0f;
  // Falls fast, recovers slowly. From gain 1, a sample of 1.32 wants 0.5, but one step only
  // reaches about 0.989; the remaining 1.305 is bent to just under 0.8 below.
  limiterGain_ +=
      (wanted - limiterGain_) * (wanted < limiterGain_ ? LIMITER_ATTACK : LIMITER_RELEASE);
  float out = sample * limiterGain_;
  const float over = std::fabs(out) - LIMITER_THRESHOLD;
  if (over > 0.0f) {  // what the gain has not caught yet is bent softly under the ceiling
    const float room = CEILING - LIMITER_THRESHOLD;
    out = std::copysign(LIMITER_THRESHOLD + room * std::tanh(over / room), out);
  }
  return out;
}

void VoiceMixer::Mix(float* out, std::size_t count) {
  std::fill(out, out + count, 0.0f);
  for (Voice& v : voices_) {
    if (!v.playing) {
      continue;
    }
    const std::vector<std::int16_t>& samples = v.clip->Samples();
    for (std::size_t i = 0; i < count; ++i) {
      // Tested before the read, so a clip that ends exactly with the block counts as playing until
      // the next Mix.
      if (v.position >= samples.size()) {
        if (!v.loop) {
          v.playing = false;
          v.clip.reset();
          break;
        }
        v.position = 0;
      }
      v.gain += (v.volume - v.gain) * VOLUME_GLIDE;
      out[i] += static_cast<float>(samples[v.position++]) * (v.gain / 32768.0f);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = Limit(out[i]);
  }
}

}  // namespace engine
