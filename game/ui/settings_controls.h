#pragma once

#include "engine/core/object/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

/// The settings panel's controls: music and effect volume sliders (0 to 1) and the mute
/// switch. They show the stored settings; a change is stored at once and passed on to the
/// sound manager.
class SettingsControls {
 public:
  SettingsControls(const engine::Ref<engine::Slider>& musicVolume,
                   const engine::Ref<engine::Slider>& effectVolume,
                   const engine::Ref<engine::Toggle>& mute)
      : musicVolume_(musicVolume), effectVolume_(effectVolume), mute_(mute) {}

  // Set the control from the stored setting without running its change handlers.
  void ShowMusicVolume();
  void ShowEffectVolume();
  void ShowMute();

  static void ChangeMusicVolume(float value);
  static void ChangeEffectVolume(float value);
  static void ChangeMute(bool on);

 private:
  const engine::Ref<engine::Slider>& musicVolume_;
  const engine::Ref<engine::Slider>& effectVolume_;
  const engine::Ref<engine::Toggle>& mute_;
};

}  // namespace game
