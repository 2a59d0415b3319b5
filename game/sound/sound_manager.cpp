/*
 * Plays effects through a fixed pool of sources and moves music between two sources with a
 * crossfade. Cues arrive through PlayCue; clicks and refusals wait for OnFrame, the others go
 * straight to PlayCueNow, which limits how often each cue sounds and hands a clip to Play.
 * PlayScreenMusic picks the source for the next piece and StepMusicFade blends it in frame by
 * frame. One instance survives scene loads, and the free functions at the end reach it or do
 * nothing.
 */
#include "game/sound/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/core/constant.h"

namespace game {

namespace {

// Entry i names slot i of screenMusic, which is indexed by ScreenMusic, so the order here must
// follow the enum.
constexpr std::array<const char*, static_cast<size_t>(ScreenMusic::Count)> MUSIC_FIELDS = {
    "mainMusic", "normalBattleMusic", "bossBattleMusic", "timeBattleMusic"};
// Paired with cueClips in the same way, by the SoundCue value.
constexpr std::array<const char*, static_cast<size_t>(SoundCue::Count)> CUE_FIELDS = {
    "clickSounds",       "refusedSounds",    "coinSounds",       "gemSounds",
    "hitSounds",         "killSounds",       "levelUpSounds",    "relicSounds",
    "bossArrivalSounds", "bossDefeatSounds", "timeFinishSounds", "battleWonSounds",
    "battleLostSounds"};

}  // namespace

void SoundManager::DeclareFields(engine::FieldList& f) {
  f.Field("backgroundSource", backgroundSource);
  f.Field("audioPrefab", audioPrefab).Copies(AUDIO_COUNT);
  f.Field("crossfadeSource", crossfadeSource);
  for (size_t i = 0; i < MUSIC_FIELDS.size(); ++i) {
    f.Field(MUSIC_FIELDS[i], screenMusic[i]);
  }
  f.Field("musicFadeSeconds", musicFadeSeconds).Range(0, 10);
  for (size_t i = 0; i < CUE_FIELDS.size(); ++i) {
    f.Field(CUE_FIELDS[i], cueClips[i]);
  }
  f.Field("cueWindow", cueWindow).Range(0.01, 2);
  f.Field("cueLimit", cueLimit).Range(1, 20);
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
  // The editor-set source counts as the current one from the start, so the first screen's music
  // fades over from it.
  currentMusic_ = backgroundSource;
  // Connected before the prefab is checked; with no pool, a click cue still arrives and simply
  // ends in Play.
  if (engine::UiSystem* ui = GetWorld().GetSystem<engine::UiSystem>()) {
    ui->controlUsed.Connect([self = engine::Ref<SoundManager>(this)](const engine::Control&) {
      if (SoundManager* manager = self.Get()) {
        manager->PlayCue(SoundCue::Click);
      }
    });
  }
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
      // Play expects the pool to be either empty or AUDIO_COUNT long. Keeping a shorter one would
      // let audioIndex run past its end.
      effectSources.clear();
      return;
    }
    effectSources.emplace_back(source);
  }
}

// The setters below reach only sources that are already in the pool, so this has to come after
// OnCreate has filled it.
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

// Takes the sources in turn without asking whether one is still playing, so when all are busy the
// one started longest ago gets the new clip.
void SoundManager::Play(const std::string& clip) {
  if (effectSources.empty()) {
    return;
  }
  if (engine::AudioSource* source = effectSources[static_cast<size_t>(audioIndex)].Get()) {
    source->clip = clip;
    source->Play();
  }
  // Moves on even when the source was gone, so a lost source costs one sound and does not block
  // those after it.
  audioIndex = audioIndex + 1 >= AUDIO_COUNT ? 0 : audioIndex + 1;
}

void SoundManager::SetBackgroundVolume(float value) {
  // Either source may hold the current piece, so both get the volume. The crossfade goes through
  // SetFade and leaves this value alone.
  for (engine::AudioSource* source : {backgroundSource.Get(), crossfadeSource.Get()}) {
    if (source) {
      source->SetVolume(value);
    }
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
  for (engine::AudioSource* source : {backgroundSource.Get(), crossfadeSource.Get()}) {
    if (source) {
      source->SetMute(muted);
    }
  }
  for (const auto& ref : effectSources) {
    if (engine::AudioSource* source = ref.Get()) {
      source->SetMute(muted);
    }
  }
}

void SoundManager::PlayCue(SoundCue cue) {
  // Input comes first in a frame: a refusal made by the same press is known by OnFrame.
  if (cue == SoundCue::Click) {
    // A flag, not a count: several clicks in one frame make one sound.
    clickPending_ = true;
  } else if (cue == SoundCue::Refused) {
    refusedPending_ = true;
  } else {
    PlayCueNow(cue);
  }
}

void SoundManager::PlayCueNow(SoundCue cue) {
  const auto index = static_cast<size_t>(cue);
  if (index >= cueClips.size() || cueClips[index].empty()) {
    return;
  }
  CueState& state = cueStates_[index];
  const double now = GetWorld().Time().RealTime();
  // The window opens with the first cue after the last one ran out. With a window of 0.1 seconds
  // and a limit of 3, cues at 0, 0.02 and 0.04 play, one at 0.06 is dropped, and one at 0.1 opens
  // a new window.
  if (now - state.windowStart >= static_cast<double>(cueWindow)) {
    state.windowStart = now;
    state.playedInWindow = 0;
  }
  if (state.playedInWindow >= cueLimit) {
    return;
  }
  ++state.playedInWindow;
  const std::vector<std::string>& clips = cueClips[index];
  // The remainder keeps the index in range even if the clip list has become shorter since the last
  // cue.
  const std::string& clip = clips[state.nextClip % clips.size()];
  state.nextClip = (state.nextClip + 1) % clips.size();
  // An empty entry still uses its turn and its place in the window, but makes no sound.
  if (!clip.empty()) {
    Play(clip);
  }
}

void SoundManager::PlayScreenMusic(ScreenMusic screen) {
  const auto index = static_cast<size_t>(screen);
  // A screen without music of its own leaves the current piece playing.
  if (index >= screenMusic.size() || screenMusic[index].empty()) {
    return;
  }
  const std::string& clip = screenMusic[index];
  engine::AudioSource* current = currentMusic_.Get();
  // Two screens that share a piece keep it running instead of starting it again.
  if (current && current->clip == clip && current->IsPlaying()) {
    return;
  }
  engine::AudioSource* next = current;
  engine::AudioSource* other =
      current == backgroundSource.Get() ? crossfadeSource.Get() : backgroundSource.Get();
  // Without a second source, or with a fade time of zero, next stays the current source and the
  // piece changes at once.
  if (other && musicFadeSeconds > 0.0f) {
    next = other;
  }
  if (!next) {
    return;
  }
  // During a fade, the other source is the one fading out, and it is reused without a stop here:
  // while A fades into B, a new piece C takes over A's source.
  if (engine::AudioSource* old = fadingMusic_.Get(); old && old != next) {
    old->Stop();  // a third piece within one fade: the oldest goes at once
  }
  next->clip = clip;
  next->SetLoop(true);
  if (next == current) {
    // The source may have been caught partway through a fade, so its level is put back to full. A
    // progress of 1 then keeps StepMusicFade idle.
    next->SetFade(1.0f);
    next->Play();
    fadingMusic_.Reset();
    fadeProgress_ = 1.0f;
    return;
  }
  // Set before Play, so the new piece does not start at a level left from an earlier fade.
  next->SetFade(0.0f);
  next->Play();
  fadingMusic_ = current;
  currentMusic_ = next;
  fadeProgress_ = 0.0f;
}

void SoundManager::OnFrame() {
  // A refusal replaces the click of the same press, so the two are not heard together.
  if (refusedPending_) {
    PlayCueNow(SoundCue::Refused);
  } else if (clickPending_) {
    PlayCueNow(SoundCue::Click);
  }
  // Both are cleared, or a click passed over for a refusal would sound one frame late.
  refusedPending_ = clickPending_ = false;
  StepMusicFade();
}

void SoundManager::StepMusicFade() {
  if (fadeProgress_ >= 1.0f) {
    return;
  }
  // Real time: a paused battle still fades its music over to the next screen's.
  fadeProgress_ += GetWorld().Time().UnscaledDeltaTime() / std::max(musicFadeSeconds, 0.001f);
  // Capped so the angle ends at exactly a quarter turn, and a long frame cannot carry the sine
  // past its peak. Halfway, at 0.5, sine and cosine are both about 0.71, and their squares add up
  // to 1.
  fadeProgress_ = std::min(fadeProgress_, 1.0f);
  // Equal power: the sum sounds as loud all through the fade.
  const float angle = fadeProgress_ * std::numbers::pi_v<float> * 0.5f;
  if (engine::AudioSource* in = currentMusic_.Get()) {
    in->SetFade(std::sin(angle));
  }
  if (engine::AudioSource* out = fadingMusic_.Get()) {
    out->SetFade(std::cos(angle));
    if (fadeProgress_ >= 1.0f) {
      // Stopped only when the fade is complete; the source is then free to take the next piece.
      out->Stop();
      fadingMusic_.Reset();
    }
  }
}

void PlaySoundCue(SoundCue cue) {
  if (SoundManager* manager = SoundManager::instance.Get()) {
    manager->PlayCue(cue);
  }
}

void PlayScreenMusic(ScreenMusic screen) {
  if (SoundManager* manager = SoundManager::instance.Get()) {
    manager->PlayScreenMusic(screen);
  }
}

// Goes straight to the pool, so the window and limit that hold back cues do not apply here.
void PlaySoundEffect(std::string_view clip) {
  if (clip.empty()) {
    return;
  }
  if (SoundManager* manager = SoundManager::instance.Get()) {
    manager->Play(std::string(clip));
  }
}

}  // namespace game
