/*
 * Turns a clip definition into a shared clip whose sample count and length are known at once,
 * while the samples wait for their first use.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/synthesizer.h"

namespace engine {
namespace {
std::uint64_t nextClipId = 1;
}

AudioClip::AudioClip(std::string name, const ClipDefinition& definition)
    : name_(std::move(name)),
      definition_(definition),
      sampleCount_(SynthesizedSampleCount(definition)),
      id_(nextClipId++) {}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name,
                                                 const ClipDefinition& definition) {
  return std::make_shared<const AudioClip>(std::move(name), definition);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
  // Callers that arrive during the first synthesis wait for it; the flag is set last, so
  // IsSynthesised never reports half-made samples.
  std::call_once(synthesised_, [this] {
    samples_ = Synthesize(definition_);
    synthesisedYet_ = true;
  });
  return samples_;
}

float AudioClip::LengthSeconds() const {
  return static_cast<float>(sampleCount_) / static_cast<float>(AUDIO_SAMPLE_RATE);
}

}  // namespace engine
