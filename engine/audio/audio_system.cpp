/*
 * Owns the backend and the clip library, and moves the backend's clock on once per frame.
 */
#include "engine/audio/audio_system.h"

#include <cassert>

#include "engine/core/scene/world.h"

namespace engine {

// The channels keep a reference to the backend, so they are built from the member: the parameter
// of the same purpose is already moved from.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), channels_(*this->backend_) {
  assert(this->backend_);
}

AudioSystem::~AudioSystem() = default;

ClipPtr AudioSystem::RegisterClip(const std::string& name, const ClipDefinition& definition) {
  ClipPtr clip = AudioClip::Make(name, definition);
  if (backend_->NeedsSamples()) {
    clip->Samples();
  }
  clips_[name] = clip;
  return clip;
}

ClipPtr AudioSystem::FindClip(const std::string& name) const {
  auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second;
}

void AudioSystem::OnEndFrame(World& world) {
  channels_.Advance(world.Time().UnscaledDeltaTime());
}

}  // namespace engine
