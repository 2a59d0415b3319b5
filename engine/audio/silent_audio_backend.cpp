/*
 * Tracks what each channel would be playing without touching an audio device. Play restarts a
 * channel and adds to the history, Advance moves the channel clocks and ends clips that do not
 * loop, and the queries read the state these leave. Time passes only through Advance, so without
 * it a started clip counts as playing until Stop or another Play.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {
bool InRange(int channel) {
  return channel >= 0 && channel < AUDIO_CHANNEL_COUNT;
}
float ClampVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void SilentAudioBackend::Play(int channel, const ClipPtr& clip, bool loop, float volume) {
  if (!InRange(channel) || !clip) {
    return;
  }
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  c.clip = clip;
  c.loop = loop;
  c.volume = ClampVolume(volume);
  c.elapsed = 0.0f;
  // An empty clip is recorded in the history but never counts as playing, so Advance skips it.
  c.playing = clip->SampleCount() > 0;
  history_.push_back({channel, clip->Name(), loop, c.volume});
}

void SilentAudioBackend::Stop(int channel) {
  if (InRange(channel)) {
    channels_[static_cast<std::size_t>(channel)].playing = false;
  }
}

void SilentAudioBackend::SetVolume(int channel, float volume) {
  if (InRange(channel)) {
    channels_[static_cast<std::size_t>(channel)].volume = ClampVolume(volume);
  }
}

bool SilentAudioBackend::IsPlaying(int channel) const {
  return InRange(channel) && channels_[static_cast<std::size_t>(channel)].playing;
}

void SilentAudioBackend::Advance(float seconds) {
  // Written as a negated test so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0.0f)) {
    return;
  }
  for (Channel& c : channels_) {
    if (!c.playing) {
      continue;
    }
    c.elapsed += seconds;
    const float length = c.clip->LengthSeconds();
    if (c.loop) {
      // Keeps the remainder, so a one second loop advanced by 2.5 seconds stands at 0.5.
      c.elapsed = std::fmod(c.elapsed, length);
    } else if (c.elapsed >= length) {
      c.playing = false;
    }
  }
}

const SilentAudioBackend::Channel& SilentAudioBackend::ChannelState(int channel) const {
  assert(InRange(channel));
  return channels_[static_cast<std::size_t>(channel)];
}

}  // namespace engine
