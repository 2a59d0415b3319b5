#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip_definition.h"

namespace engine {

/// A named sound made from its definition. Clips are immutable and shared: sources and backends
/// hold them through shared_ptr, so a clip lives as long as anything still plays it. The
/// samples are synthesised at their first use, so a run that never sounds them never pays.
class AudioClip {
 public:
  AudioClip(std::string name, const ClipDefinition& definition);

  /// Makes a shared clip from its definition.
  static std::shared_ptr<const AudioClip> Make(std::string name, const ClipDefinition& definition);

  const std::string& Name() const { return name_; }
  const ClipDefinition& Definition() const { return definition_; }
  /// Mono signed 16-bit samples at AUDIO_SAMPLE_RATE (synthesised at the first call).
  const std::vector<std::int16_t>& Samples() const;
  /// Number of samples, known without synthesising them.
  std::size_t SampleCount() const { return sampleCount_; }
  /// Whether the samples have been made yet.
  bool IsSynthesised() const { return synthesisedYet_.load(); }
  /// Length of one play in seconds.
  float LengthSeconds() const;
  /// Unique per clip object, increasing in creation order; backends key their caches by it.
  std::uint64_t Id() const { return id_; }

 private:
  std::string name_;
  ClipDefinition definition_;
  std::size_t sampleCount_;
  mutable std::once_flag synthesised_;
  mutable std::atomic<bool> synthesisedYet_ = false;
  mutable std::vector<std::int16_t> samples_;
  std::uint64_t id_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
