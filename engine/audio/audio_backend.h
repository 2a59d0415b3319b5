#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Channels 0..19 play effects; channels 20 and 21 play music, two so that one piece can
/// fade out while the next fades in.
inline constexpr int AUDIO_EFFECT_CHANNELS = 20;
inline constexpr int AUDIO_MUSIC_CHANNEL = AUDIO_EFFECT_CHANNELS;
inline constexpr int AUDIO_MUSIC_CHANNELS = 2;
inline constexpr int AUDIO_CHANNEL_COUNT = AUDIO_EFFECT_CHANNELS + AUDIO_MUSIC_CHANNELS;

/// Where sound goes: a real mixer, or nowhere (the silent backend) with the same timing.
/// Channels are 0..AUDIO_CHANNEL_COUNT-1; out-of-range channels are ignored.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view Name() const = 0;
  /// Starts `clip` on `channel` from its first sample, cutting off what played there.
  /// `volume` is the effective level 0..1 (a muted source passes 0).
  virtual void Play(int channel, const ClipPtr& clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  /// True while the channel still sounds: a looping clip until stopped, else until its end.
  virtual bool IsPlaying(int channel) const = 0;
  /// Moves the backend's clock on by `seconds`; a real mixer keeps its own clock and ignores it.
  virtual void Advance(float seconds) = 0;
  /// Whether the backend plays samples: a real mixer has clips synthesised when they are
  /// registered (no pause at a first play); a silent one never needs them.
  virtual bool NeedsSamples() const { return true; }
};

struct AudioBackendOptions {
  /// No device wanted (headless runs, tests): always the silent backend.
  bool headless = false;
};

/// Opens the SDL2_mixer backend, or the silent one when headless, when SDL_AUDIODRIVER is
/// "dummy", or when the device cannot be opened (the reason goes to the log).
std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options);

/// Opens the SDL2_mixer backend alone; nullptr with `error` filled when that fails.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace engine
