#include "engine/audio/audio_clip.h"

#include "engine/audio/synthesizer.h"

namespace engine {
namespace {
std::uint64_t nextClipId = 1;
}

AudioClip::AudioClip(std::string name, const ClipDefinition& definition)
    : name(std::move(name)),
      definition(definition),
      sampleCount(SynthesizedSampleCount(definition)),
      id(nextClipId++) {}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name,
                                                 const ClipDefinition& definition) {
  return std::make_shared<const AudioClip>(std::move(name), definition);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
  std::call_once(synthesised, [this] {
    samples = Synthesize(definition);
    synthesisedYet = true;
  });
  return samples;
}

float AudioClip::LengthSeconds() const {
  return static_cast<float>(sampleCount) / static_cast<float>(AUDIO_SAMPLE_RATE);
}

}  // namespace engine
