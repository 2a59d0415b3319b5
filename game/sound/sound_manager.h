#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/core/object/template_ref.h"

namespace game {

/// Events whose sound the manager picks itself from a list of clips in its scene data. A list
/// of several clips gives variety: they are played in turn.
enum class SoundCue : int32_t {
  Click,        ///< a button or toggle used
  Refused,      ///< a purchase or action refused with a warning line
  Coin,         ///< coins won by a kill
  Gem,          ///< gems won by a kill
  Hit,          ///< an enemy hit and still standing
  Kill,         ///< an enemy killed
  LevelUp,      ///< the player level rose
  RelicDrawn,   ///< a relic drawn
  BossArrival,  ///< a boss fight begins
  BossDefeat,   ///< the boss fell
  TimeFinish,   ///< the time battle's runner arrived
  BattleWon,    ///< a battle ran to its own end
  BattleLost,   ///< every turret broke
  Count,
};

/// The screens with music of their own.
enum class ScreenMusic : int32_t { Main, NormalBattle, BossBattle, TimeBattle, Count };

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
  /// A second music source, so that one piece fades out while the next fades in. It follows
  /// the music volume and the mute setting as `backgroundSource` does. Optional.
  engine::Ref<engine::AudioSource> crossfadeSource;
  /// The clip of each screen's music, in `ScreenMusic` order; an empty name keeps what plays.
  std::array<std::string, static_cast<size_t>(ScreenMusic::Count)> screenMusic;
  /// Seconds a change of music takes; 0 switches at once.
  float musicFadeSeconds = 1.5f;
  /// The clips of each cue, in `SoundCue` order; an empty list makes the cue silent.
  std::array<std::vector<std::string>, static_cast<size_t>(SoundCue::Count)> cueClips;
  /// A cue sounds at most `cueLimit` times in `cueWindow` real seconds: twenty coins
  /// landing in one frame make a jingle, not a roar.
  float cueWindow = 0.1f;
  int32_t cueLimit = 2;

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

  /// Plays the cue's next clip, unless it already sounded `cueLimit` times in the window. A
  /// click waits for the end of the frame's input: a refusal in the same frame replaces it.
  void PlayCue(SoundCue cue);
  /// Fades over to the screen's music; nothing when that music already plays.
  void PlayScreenMusic(ScreenMusic screen);
  /// The music source heard now (the other one is silent or fading out).
  engine::AudioSource* CurrentMusic() const { return currentMusic_.Get(); }

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct CueState {
    double windowStart = -1.0e9;
    int32_t playedInWindow = 0;
    size_t nextClip = 0;
  };

  void SetMuteAll(bool muted);
  void PlayCueNow(SoundCue cue);
  void StepMusicFade();

  std::array<CueState, static_cast<size_t>(SoundCue::Count)> cueStates_;
  bool clickPending_ = false;
  bool refusedPending_ = false;
  engine::Ref<engine::AudioSource> currentMusic_;
  engine::Ref<engine::AudioSource> fadingMusic_;
  float fadeProgress_ = 1.0f;
};

/// Plays `clip` through the sound manager; nothing when there is none or the name is empty.
void PlaySoundEffect(std::string_view clip);
/// Plays a cue through the sound manager; nothing when there is none.
void PlaySoundCue(SoundCue cue);
/// Switches to the screen's music through the sound manager; nothing when there is none.
void PlayScreenMusic(ScreenMusic screen);

}  // namespace game
