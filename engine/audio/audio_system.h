#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_channels.h"
#include "engine/audio/clip_definition.h"
#include "engine/core/scene/system.h"

namespace engine {

/// The world's sound: a clip library, the backend and the channel assignment. Add one to
/// the world (`world.AddSystem<AudioSystem>(CreateAudioBackend(...))`); AudioSource
/// components play through it.
class AudioSystem : public System {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  /// Makes a clip and stores it under `name` (replacing an older one of that name). It is
  /// synthesised now when the backend plays samples, else only if something asks for them.
  ClipPtr RegisterClip(const std::string& name, const ClipDefinition& definition);
  /// nullptr when there is no clip of that name.
  ClipPtr FindClip(const std::string& name) const;

  AudioChannels& Channels() { return channels_; }
  AudioBackend& Backend() { return *backend_; }

  /// Advances the silent backend's clock by the frame's real time.
  void OnEndFrame(World& world) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  AudioChannels channels_;
  std::unordered_map<std::string, ClipPtr> clips_;
};

}  // namespace engine
