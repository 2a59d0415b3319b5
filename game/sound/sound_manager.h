#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"

namespace game {

/// Plays the background music and every short effect. Effects go to a fixed ring of
/// AUDIO_COUNT sources made at creation, used in turn, so up to 20 effects overlap without a
/// source being made during play. Its object survives scene loads; a second manager arriving
/// with a reloaded scene destroys its own object. It applies the stored volumes and mute
/// setting in its first run and never writes the store: the settings menu stores a change and
/// then calls it.
class SoundManager : public engine::Component {
  SCRAPLINE_COMPONENT(SoundManager)

 public:
  static constexpr int32_t AUDIO_COUNT = 20;

  /// The one sound manager of the run.
  static inline engine::Ref<SoundManager> instance;

  // Editor-set.
  engine::Ref<engine::AudioSource> backgroundSource;  ///< the music; clip, loop and start are data
  engine::TemplateRef audioPrefab;                    ///< template of every effect source

  // Runtime state.
  std::vector<engine::Ref<engine::AudioSource>> effectSources;  ///< made at creation, in order
  int32_t audioIndex = 0;  ///< the source that plays the next effect

  void DeclareFields(engine::FieldList& f) override;

  /// Plays the clip named `clip` from its start on the next source in turn, cutting off what
  /// that source still played.
  void Play(const std::string& clip);
  /// Music volume 0..1.
  void SetBackgroundVolume(float value);
  /// Volume 0..1 of every effect source.
  void SetEffectVolume(float value);
  /// Silences or restores every source; the volumes stay as they are.
  void Mute();
  void UnMute();

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  void SetMuteAll(bool muted);
};

/// Plays `clip` through the sound manager; nothing when there is none or the name is empty.
void PlaySoundEffect(std::string_view clip);

}  // namespace game
