#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_definition.h"

namespace engine {

/// A named, already synthesised sound. Clips are immutable and shared: sources and backends
/// hold them through shared_ptr, so a clip lives as long as anything still plays it.
class AudioClip {
 public:
  AudioClip(std::string name, const ClipDefinition& definition);

  /// Makes a shared clip from its definition (synthesises it once).
  static std::shared_ptr<const AudioClip> Make(std::string name, const ClipDefinition& definition);

  const std::string& Name() const { return name; }
  const ClipDefinition& Definition() const { return definition; }
  /// Mono signed 16-bit samples at AUDIO_SAMPLE_RATE.
  const std::vector<std::int16_t>& Samples() const { return samples; }
  /// Length of one play in seconds.
  float LengthSeconds() const;
  /// Unique per clip object, increasing in creation order; backends key their caches by it.
  std::uint64_t Id() const { return id; }

 private:
  std::string name;
  ClipDefinition definition;
  std::vector<std::int16_t> samples;
  std::uint64_t id;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
