#include "engine/audio/audio_system.h"

#include <cassert>

#include "engine/core/scene/world.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend(std::move(backend)), channels(*this->backend) {
  assert(this->backend);
}

AudioSystem::~AudioSystem() = default;

ClipPtr AudioSystem::RegisterClip(const std::string& name, const ClipDefinition& definition) {
  ClipPtr clip = AudioClip::Make(name, definition);
  if (backend->NeedsSamples()) {
    clip->Samples();
  }
  clips[name] = clip;
  return clip;
}

ClipPtr AudioSystem::FindClip(const std::string& name) const {
  auto found = clips.find(name);
  return found == clips.end() ? nullptr : found->second;
}

void AudioSystem::OnEndFrame(World& world) {
  channels.Advance(world.Time().UnscaledDeltaTime());
}

}  // namespace engine
