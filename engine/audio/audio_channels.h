#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

/// Hands the backend's channels to sounding sources. A source keeps its channel while it
/// sounds, so playing it again cuts its own sound off. A new source takes a free effect
/// channel; when all 20 sound, it takes the one started longest ago (that source stops).
/// Music sources take the music channels the same way. Sources are named by a nonzero id.
class AudioChannels {
 public:
  explicit AudioChannels(AudioBackend& backend) : backend_(backend) {}

  /// Plays `clip` for `source` from the start; returns the channel, or -1 for no clip.
  int Play(std::uint64_t source, const ClipPtr& clip, bool loop, float volume, bool music);
  void Stop(std::uint64_t source);
  /// Sets the effective volume (0 when muted) of the source's sound, if it sounds.
  void SetVolume(std::uint64_t source, float volume);
  bool IsPlaying(std::uint64_t source) const;
  /// The channel the source sounds on, or -1.
  int ChannelOf(std::uint64_t source) const;
  /// The source sounding on `channel`, or 0.
  std::uint64_t SourceOn(int channel) const;
  void Advance(float seconds) { backend_.Advance(seconds); }

  AudioBackend& Backend() { return backend_; }

 private:
  struct Slot {
    std::uint64_t source = 0;
    std::uint64_t startOrder = 0;
  };

  AudioBackend& backend_;
  std::array<Slot, AUDIO_CHANNEL_COUNT> slots_;
  std::uint64_t playCounter_ = 0;
};

}  // namespace engine
