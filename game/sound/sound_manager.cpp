#include "game/sound/sound_manager.h"

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"

namespace game {

void SoundManager::DeclareFields(engine::FieldList& f) {
  f.Field("backgroundSource", backgroundSource);
  f.Field("audioPrefab", audioPrefab).Copies(AUDIO_COUNT);
}

void SoundManager::OnCreate() {
  if (instance && instance.Get() != this) {
    // The first manager keeps playing. A tree marked for destruction is never activated, so
    // this object's own music source does not take the music channel over.
    GetWorld().Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetWorld().KeepAcrossSceneLoads(&GetEntity());
  const engine::Entity* prefab = audioPrefab.Get();
  if (!prefab) {
    engine::LogError("the sound manager has no audioPrefab; effects stay silent");
    return;
  }
  effectSources.reserve(AUDIO_COUNT);
  for (int32_t i = 0; i < AUDIO_COUNT; ++i) {
    engine::Entity* made = GetWorld().Instantiate(*prefab, &GetEntity());
    auto* source = made ? made->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
      engine::LogError("the sound manager's audioPrefab '" + audioPrefab.name +
                       "' has no AudioSource; effects stay silent");
      GetWorld().Destroy(made);
      effectSources.clear();
      return;
    }
    effectSources.emplace_back(source);
  }
}

void SoundManager::OnFirstRun() {
  const engine::Store& store = engine::Store::Current();
  if (store.GetInt(Constant::Mute) == 1) {
    Mute();
  } else {
    UnMute();
  }
  SetBackgroundVolume(store.GetFloat(Constant::BGMVolume));
  SetEffectVolume(store.GetFloat(Constant::SFXVolume));
}

void SoundManager::OnDestroy() {
  if (instance.Get() == this) {
    instance.Reset();
  }
}

void SoundManager::Play(const std::string& clip) {
  if (effectSources.empty()) {
    return;
  }
  if (engine::AudioSource* source = effectSources[static_cast<size_t>(audioIndex)].Get()) {
    source->clip = clip;
    source->Play();
  }
  audioIndex = audioIndex + 1 >= AUDIO_COUNT ? 0 : audioIndex + 1;
}

void SoundManager::SetBackgroundVolume(float value) {
  if (engine::AudioSource* source = backgroundSource.Get()) {
    source->SetVolume(value);
  }
}

void SoundManager::SetEffectVolume(float value) {
  for (const auto& ref : effectSources) {
    if (engine::AudioSource* source = ref.Get()) {
      source->SetVolume(value);
    }
  }
}

void SoundManager::Mute() {
  SetMuteAll(true);
}

void SoundManager::UnMute() {
  SetMuteAll(false);
}

void SoundManager::SetMuteAll(bool muted) {
  if (engine::AudioSource* source = backgroundSource.Get()) {
    source->SetMute(muted);
  }
  for (const auto& ref : effectSources) {
    if (engine::AudioSource* source = ref.Get()) {
      source->SetMute(muted);
    }
  }
}

void PlaySoundEffect(std::string_view clip) {
  if (clip.empty()) {
    return;
  }
  if (SoundManager* manager = SoundManager::instance.Get()) {
    manager->Play(std::string(clip));
  }
}

}  // namespace game
