#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// A backend that makes no sound but keeps exactly what a mixer would: which clip each
/// channel plays, since when, whether it loops, at what volume, and when it ends.
class SilentAudioBackend : public AudioBackend {
 public:
  struct Channel {
    ClipPtr clip;  ///< last clip started here (kept after it ends, for inspection)
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    float elapsed = 0.0f;  ///< seconds since the clip started
  };
  struct PlayRecord {
    int channel;
    std::string clip;
    bool loop;
    float volume;
  };

  std::string_view Name() const override { return "silent"; }
  void Play(int channel, const ClipPtr& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void Advance(float seconds) override;
  bool NeedsSamples() const override { return false; }

  /// State of one channel; channel must be in range.
  const Channel& ChannelState(int channel) const;
  /// Every Play call, in order.
  const std::vector<PlayRecord>& History() const { return history_; }

 private:
  std::array<Channel, AUDIO_CHANNEL_COUNT> channels_;
  std::vector<PlayRecord> history_;
};

}  // namespace engine
