/*
 * Turns a component's clip, volume, mute and fade into calls on the world's AudioChannels, with
 * the object's id as the source id. Play resolves the clip and the level at that moment, while the
 * setters for volume, fade and mute store the new value first and then push the resulting level to
 * the channel already held. The audio system is looked up again on each call, and without one the
 * fields still change but nothing sounds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace engine {

void AudioSource::DeclareFields(FieldList& f) {
  f.Field("clip", clip);
  f.Field("volume", volume);
  f.Field("mute", mute);
  f.Field("loop", loop);
  f.Field("playOnActivate", playOnActivate);
  f.Field("music", music);
}

AudioSystem* AudioSource::System() const {
  return GetWorld().GetSystem<AudioSystem>();
}

ClipPtr AudioSource::Clip() const {
  // The clip set from code counts only while its name equals the field; writing another name into
  // the field switches to the library.
  if (clipFromCode_ && clipFromCode_->Name() == clip) {
    return clipFromCode_;
  }
  if (clip.empty()) {
    return nullptr;
  }
  AudioSystem* system = System();
  return system ? system->FindClip(clip) : nullptr;
}

void AudioSource::SetClip(ClipPtr newClip) {
  clipFromCode_ = std::move(newClip);
  clip = clipFromCode_ ? clipFromCode_->Name() : std::string();
}

float AudioSource::EffectiveVolume() const {
  // Clamped here too, since volume is a public field that can be written without SetVolume. Volume
  // 0.5 with fade 0.5 gives 0.25.
  return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * fade_;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    LogWarning("audio: " + GetEntity().Name() + " cannot play while it is inactive");
    return;
  }
  AudioSystem* system = System();
  if (!system) {
    LogWarning("audio: no audio system in this world; " + GetEntity().Name() + " stays silent");
    return;
  }
  ClipPtr c = Clip();
  if (!c) {
    if (!clip.empty()) {
      LogWarning("audio: no clip named \"" + clip + "\" for " + GetEntity().Name());
    }
    return;
  }
  system->Channels().Play(ObjectId(), c, loop, EffectiveVolume(), music);
}

void AudioSource::Stop() {
  if (AudioSystem* system = System()) {
    system->Channels().Stop(ObjectId());
  }
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = System();
  return system && system->Channels().IsPlaying(ObjectId());
}

void AudioSource::SetVolume(float value) {
  volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  ApplyVolume();
}

void AudioSource::SetFade(float value) {
  fade_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  ApplyVolume();
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (AudioSystem* system = System()) {
    system->Channels().SetVolume(ObjectId(), EffectiveVolume());
  }
}

void AudioSource::OnActivate() {
  if (playOnActivate) {
    Play();
  }
}

void AudioSource::OnDeactivate() {
  Stop();
}

}  // namespace engine
