#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

/// Mixes the channels' clips into one mono signal and keeps it within full scale. Each
/// channel's level glides to a new volume over a few milliseconds, so volume changes and
/// fades make no clicks. A limiter holds the mix under its ceiling: a busy battle at full
/// volume gets quieter for a moment instead of clipping. Not thread-safe: its owner locks.
class VoiceMixer {
 public:
  /// Peak level the limiter keeps the mix under (about -1.9 dBFS: inter-sample peaks stay under -1
  /// dBTP).
  static constexpr float CEILING = 0.8f;

  void Play(int channel, const ClipPtr& clip, bool loop, float volume);
  void Stop(int channel);
  void SetVolume(int channel, float volume);
  bool IsPlaying(int channel) const;

  /// Mixes `count` samples into `out` (overwritten), advancing every channel.
  void Mix(float* out, std::size_t count);

 private:
  struct Voice {
    ClipPtr clip;
    std::size_t position = 0;
    bool loop = false;
    bool playing = false;
    float volume = 0.0f;  ///< the level it glides to
    float gain = 0.0f;    ///< the level now
  };

  float Limit(float sample);

  std::array<Voice, AUDIO_CHANNEL_COUNT> voices_;
  float limiterGain_ = 1.0f;
};

}  // namespace engine
