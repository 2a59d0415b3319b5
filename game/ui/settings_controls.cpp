/*
 * Carries the sound settings between the store, the panel's controls and the sound manager. The
 * Show methods copy stored values into the controls, and the Change methods write the store first
 * and then tell the sound manager. The object holds references to its owner's Refs, so it must not
 * outlive them.
 */
#include "game/ui/settings_controls.h"

#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/sound/sound_manager.h"

namespace game {

namespace {

// Looked up on each call, so a store made current later is the one used.
engine::Store& Store() {
  return engine::Store::Current();
}

}  // namespace

void SettingsControls::ShowMusicVolume() {
  if (engine::Slider* s = musicVolume_.Get()) {
    s->SetValueSilently(Store().GetFloat(Constant::BGMVolume));
  }
}

void SettingsControls::ShowEffectVolume() {
  if (engine::Slider* s = effectVolume_.Get()) {
    s->SetValueSilently(Store().GetFloat(Constant::SFXVolume));
  }
}

void SettingsControls::ShowMute() {
  if (engine::Toggle* t = mute_.Get()) {
    // Only a stored 1 counts as muted; any other number shows the switch off.
    t->SetIsOnSilently(Store().GetInt(Constant::Mute) == 1);
  }
}

void SettingsControls::ChangeMusicVolume(float value) {
  Store().SetFloat(Constant::BGMVolume, value);
  // Without a sound manager the new value is still stored.
  if (SoundManager* sound = SoundManager::instance.Get()) {
    sound->SetBackgroundVolume(value);
  }
}

void SettingsControls::ChangeEffectVolume(float value) {
  Store().SetFloat(Constant::SFXVolume, value);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    sound->SetEffectVolume(value);
  }
}

void SettingsControls::ChangeMute(bool on) {
  Store().SetInt(Constant::Mute, on ? 1 : 0);
  if (SoundManager* sound = SoundManager::instance.Get()) {
    if (on) {
      sound->Mute();
    } else {
      sound->UnMute();
    }
  }
}

}  // namespace game
