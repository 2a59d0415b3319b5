/*
 * Drives a SoundManager directly in a small world whose silent backend records the plays with
 * their clip, channel and volume, so what was asked of the audio system can be checked without a
 * device. The fixture registers short clips and tunes, and builds the manager and its music source
 * in one deferred block. Stored settings are applied when the manager first runs, so tests that
 * need them write the store before making the manager, then step a frame before using it. Checks
 * read the history for what was started, or a channel's state for its volume now.
 */
#include "game/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/ui/control.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/core/constant.h"
#include "game_fixture.h"

namespace game {
namespace {

class SoundManagerTest : public GameFixture {
 protected:
  SoundManagerTest() {
    auto owned = std::make_unique<engine::SilentAudioBackend>();
    backend = owned.get();
    audio = world.AddSystem<engine::AudioSystem>(std::move(owned));
    engine::ClipDefinition shot;
    shot.duration = 0.5f;
    for (int i = 0; i <= 21; ++i) {
      audio->RegisterClip("clip" + std::to_string(i), shot);
    }
    engine::ClipDefinition tune;
    tune.notes = {{262, 0.5f}, {330, 0.5f}};
    audio->RegisterClip("tune", tune);
    audio->RegisterClip("battle", tune);
    audio->RegisterClip("boss", tune);
    prefab = world.CreateTemplate("EffectSource");
    prefab->AddComponent<engine::AudioSource>();
  }

  /// A manager object built whole before its hooks run, as the scene data builds it: its
  /// music child starts muted and playing, and the first run applies the stored settings.
  SoundManager* MakeManager(const std::string& name = "SoundManager") {
    // Hooks are held back until the object is complete. Run at once, the music source would
    // activate without its clip and flags, and the manager would start without its music source
    // and its effect template.
    world.BeginDeferHooks();
    engine::Entity* e = world.CreateEntity(name);
    auto* manager = e->AddComponent<SoundManager>();
    auto* music = world.CreateEntity("Background", e)->AddComponent<engine::AudioSource>();
    music->clip = "tune";
    music->music = music->loop = music->playOnActivate = music->mute = true;
    manager->backgroundSource = music;
    manager->audioPrefab = {"EffectSource", prefab};
    world.EndDeferHooks();
    return manager;
  }

  /// The clips started since the last call, in order.
  std::vector<std::string> TakePlays() {
    std::vector<std::string> plays;
    for (size_t i = seen_; i < backend->History().size(); ++i) {
      plays.push_back(backend->History()[i].clip);
    }
    // Moves the cursor to the end, so a test can call this once and drop the result to forget
    // start-up sounds such as the music.
    seen_ = backend->History().size();
    return plays;
  }

  /// A manager whose second music source exists and whose screens have tunes of their own.
  SoundManager* MakeMusicManager() {
    // Wraps the pair inside MakeManager in an outer one, so that the crossfade source and the
    // tunes are set before the manager's hooks run.
    world.BeginDeferHooks();
    SoundManager* manager = MakeManager();
    auto* second =
        world.CreateEntity("Crossfade", &manager->GetEntity())->AddComponent<engine::AudioSource>();
    second->music = second->loop = second->mute = true;
    manager->crossfadeSource = second;
    // Indexed by ScreenMusic: Main gets tune, NormalBattle gets battle and BossBattle gets boss.
    manager->screenMusic = {"tune", "battle", "boss", ""};
    world.EndDeferHooks();
    return manager;
  }

  int ChannelOf(const engine::AudioSource* source) const {
    return audio->Channels().ChannelOf(source->ObjectId());
  }

  engine::SilentAudioBackend* backend = nullptr;
  engine::AudioSystem* audio = nullptr;
  engine::Entity* prefab = nullptr;

 private:
  size_t seen_ = 0;
};

TEST_F(SoundManagerTest, MakesTwentySourcesAndPlaysThemInTurn) {
  SoundManager* manager = MakeManager();
  StepFrames(1);
  ASSERT_EQ(manager->effectSources.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    // No frame passes between the plays, so play i lands on source i and the half-second clips all
    // overlap. The index runs from 0 to 19 and wraps to 0, which makes the 21st play take source 0
    // again.
    manager->Play("clip" + std::to_string(i));
    EXPECT_EQ(manager->effectSources[static_cast<size_t>(i)]->clip, "clip" + std::to_string(i));
  }
  EXPECT_EQ(manager->audioIndex, 0) << "back at the first source after 20 plays";
  for (const auto& source : manager->effectSources) {
    EXPECT_TRUE(source->IsPlaying()) << "20 effects overlap";
  }

  engine::AudioSource* first = manager->effectSources[0].Get();
  // Noted before the 21st play to show that the source keeps its channel; the new clip replaces
  // the old one there and starts from 0 seconds.
  const int firstChannel = ChannelOf(first);
  manager->Play("clip20");
  EXPECT_EQ(manager->audioIndex, 1);
  EXPECT_EQ(first->clip, "clip20");
  EXPECT_EQ(ChannelOf(first), firstChannel);
  EXPECT_EQ(backend->ChannelState(firstChannel).clip->Name(), "clip20")
      << "the 21st effect cuts the 1st off";
  EXPECT_FLOAT_EQ(backend->ChannelState(firstChannel).elapsed, 0.0f);
  EXPECT_EQ(backend->ChannelState(ChannelOf(manager->effectSources[1].Get())).clip->Name(),
            "clip1");
}

TEST_F(SoundManagerTest, StoredMuteSilencesEverythingFromTheStartWhateverTheVolumes) {
  Store().SetInt(Constant::Mute, 1);
  Store().SetFloat(Constant::BGMVolume, 1.0f);
  Store().SetFloat(Constant::SFXVolume, 1.0f);
  SoundManager* manager = MakeManager();
  StepFrames(1);
  manager->Play("clip0");
  manager->Play("clip1");
  StepFrames(1);
  // Without this, an empty history would let the loop below pass without checking anything.
  ASSERT_FALSE(backend->History().empty());
  for (const auto& play : backend->History()) {
    // Muting does not skip plays: they reach the backend at volume 0, so unmuting can bring back
    // sounds already under way.
    EXPECT_FLOAT_EQ(play.volume, 0.0f) << play.clip << " on channel " << play.channel;
  }
  EXPECT_TRUE(backend->IsPlaying(engine::AUDIO_MUSIC_CHANNEL));
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 0.0f);

  // Unmuting restores the stored volumes, which muting left alone.
  manager->UnMute();
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 1.0f);
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(manager->effectSources[0].Get())).volume, 1.0f);
}

TEST_F(SoundManagerTest, AppliesStoredVolumesAndFollowsLaterChanges) {
  Store().SetFloat(Constant::BGMVolume, 0.25f);
  Store().SetFloat(Constant::SFXVolume, 0.75f);
  SoundManager* manager = MakeManager();
  StepFrames(1);
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 0.25f)
      << "a Mute other than 1 means sound on";
  for (const auto& source : manager->effectSources) {
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
  }
  manager->Play("clip0");
  manager->SetEffectVolume(0.0f);
  manager->SetBackgroundVolume(1.0f);
  // No step comes between the setters and these checks: a volume change must reach a playing
  // channel at once, here from 0.75 to 0 for the effect and from 0.25 to 1 for the music.
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(manager->effectSources[0].Get())).volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 1.0f);
  EXPECT_TRUE(Store().GetFloat(Constant::SFXVolume) == 0.75f) << "the manager never writes";
}

TEST_F(SoundManagerTest, ADuplicateFromAReloadedSceneRemovesItselfAndTheFirstPlaysOn) {
  EnterScene("First");
  SoundManager* first = MakeManager();
  StepFrames(1);
  const engine::AudioSource* music = first->backgroundSource.Get();
  // The loader builds a second manager under the same name, as reloading a scene that holds one
  // would, while the first outlives the load.
  world.Scenes().Register("Again", [this](engine::World&, std::string&) {
    MakeManager("SoundManager");
    return true;
  });
  ASSERT_TRUE(world.Scenes().LoadSceneNow("Again"));
  StepFrames(2);

  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_EQ(world.FindComponents<SoundManager>(true).size(), 1u);
  EXPECT_EQ(audio->Channels().SourceOn(engine::AUDIO_MUSIC_CHANNEL), music->ObjectId())
      << "the duplicate's music neither took over nor stopped the first's";
  PlaySoundEffect("clip5");
  EXPECT_EQ(first->effectSources[0]->clip, "clip5");
  EXPECT_TRUE(first->effectSources[0]->IsPlaying());
}

TEST_F(SoundManagerTest, PlayingWithoutAManagerOrWithoutAClipIsSkipped) {
  PlaySoundEffect("clip0");
  EXPECT_TRUE(backend->History().empty());
  SoundManager* manager = MakeManager();
  StepFrames(1);
  PlaySoundEffect("");
  // A skipped play must not use up a source, so the index stays where it was.
  EXPECT_EQ(manager->audioIndex, 0);
}

TEST_F(SoundManagerTest, ACueTakesItsClipsInTurnAndSoundsAtMostItsLimitPerWindow) {
  SoundManager* manager = MakeManager();
  manager->cueClips[static_cast<size_t>(SoundCue::Coin)] = {"clip1", "clip2", "clip3"};
  manager->cueLimit = 2;
  manager->cueWindow = 0.1f;
  StepFrames(1);
  TakePlays();
  // Of eight calls the limit of 2 lets through clip1 and clip2. The six refused calls do not
  // advance the turn, nor does the one at 0.05 s, so the next cue allowed, 0.15 s after the first,
  // plays clip3 and the one after that is back at clip1.
  for (int i = 0; i < 8; ++i) {  // eight kills pay out in one frame
    manager->PlayCue(SoundCue::Coin);
  }
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip1", "clip2"}));
  StepSeconds(0.05f);
  manager->PlayCue(SoundCue::Coin);
  EXPECT_TRUE(TakePlays().empty()) << "still inside the window";
  StepSeconds(0.1f);
  manager->PlayCue(SoundCue::Coin);
  manager->PlayCue(SoundCue::Kill);  // a cue with no clips is silent
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip3"}));
  StepSeconds(0.2f);
  manager->PlayCue(SoundCue::Coin);
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip1"})) << "round again";
}

TEST_F(SoundManagerTest, EveryButtonAndToggleClicksAndARefusalInTheSameFrameReplacesTheClick) {
  world.AddSystem<engine::UiSystem>();
  SoundManager* manager = MakeManager();
  manager->cueClips[static_cast<size_t>(SoundCue::Click)] = {"clip1"};
  manager->cueClips[static_cast<size_t>(SoundCue::Refused)] = {"clip2"};
  manager->cueLimit = 5;
  auto* button = world.CreateEntity("Buy")->AddComponent<engine::Button>();
  auto* toggle = world.CreateEntity("Mute")->AddComponent<engine::Toggle>();
  StepFrames(1);
  TakePlays();

  button->Click();
  EXPECT_TRUE(TakePlays().empty()) << "the click waits for what the press leads to";
  StepFrames(1);
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip1"}));

  // From now on a press asks for both cues, the click and the refusal, in one frame. Only the
  // refusal is heard, which holding the click back until the next frame makes possible.
  button->clicked.Connect([manager] { manager->PlayCue(SoundCue::Refused); });
  button->Click();
  StepFrames(1);
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip2"})) << "the warning alone";

  toggle->OnRelease({}, true);
  StepFrames(1);
  EXPECT_EQ(TakePlays(), (std::vector<std::string>{"clip1"}));
  button->SetInteractable(false);
  button->Click();
  StepFrames(1);
  EXPECT_TRUE(TakePlays().empty()) << "a button that takes no press makes no sound";
}

TEST_F(SoundManagerTest, ScreensCrossFadeTheirMusicUnderTheStoredVolumeAndMute) {
  Store().SetFloat(Constant::BGMVolume, 0.5f);
  SoundManager* manager = MakeMusicManager();
  StepFrames(1);
  engine::AudioSource* main = manager->backgroundSource.Get();
  engine::AudioSource* other = manager->crossfadeSource.Get();
  ASSERT_EQ(manager->CurrentMusic(), main);
  ASSERT_TRUE(main->IsPlaying());

  manager->PlayScreenMusic(ScreenMusic::Main);
  EXPECT_EQ(backend->History().back().clip, "tune") << "what plays already is not restarted";
  // The count, unlike the last clip's name, would catch a restart of the same tune.
  const size_t plays = backend->History().size();
  manager->PlayScreenMusic(ScreenMusic::Main);
  EXPECT_EQ(backend->History().size(), plays);

  manager->PlayScreenMusic(ScreenMusic::NormalBattle);
  EXPECT_EQ(manager->CurrentMusic(), other);
  EXPECT_EQ(other->clip, "battle");
  EXPECT_TRUE(other->IsLooping());
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(other)).volume, 0.0f) << "fades in from 0";
  StepSeconds(manager->musicFadeSeconds / 2.0f);
  const float in = backend->ChannelState(ChannelOf(other)).volume;
  const float out = backend->ChannelState(ChannelOf(main)).volume;
  // Halfway, equal-power gains are about 0.707 each, so under the stored 0.5 both sources sit near
  // 0.354. A linear fade would give 0.25 each, which these bounds reject. The squares add up to
  // about 0.125 + 0.125 = 0.25, just under the limit of 0.26.
  EXPECT_GT(in, 0.25f);
  EXPECT_LT(in, 0.5f);
  EXPECT_GT(out, 0.25f);
  EXPECT_LE(in * in + out * out, 0.26f) << "equal power, under the stored 0.5";

  manager->SetBackgroundVolume(0.2f);  // the slider during the fade
  manager->Mute();
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(other)).volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(main)).volume, 0.0f);
  manager->UnMute();
  // Half the fade has already passed, so a whole fade length more goes beyond its end.
  StepSeconds(manager->musicFadeSeconds);
  EXPECT_FALSE(main->IsPlaying()) << "the old piece stops once faded out";
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(other)).volume, 0.2f);
  EXPECT_FLOAT_EQ(main->Volume(), 0.2f) << "both sources follow the slider";

  manager->PlayScreenMusic(ScreenMusic::TimeBattle);  // no music named: what plays stays
  EXPECT_EQ(manager->CurrentMusic(), other);
  manager->PlayScreenMusic(ScreenMusic::BossBattle);
  // The two sources swap roles when the tune changes, so the one that faded out is free to take
  // the boss tune.
  EXPECT_EQ(manager->CurrentMusic(), main);
  EXPECT_EQ(main->clip, "boss");
  EXPECT_EQ(backend->History().back().clip, "boss");
  EXPECT_EQ(ChannelOf(main) >= engine::AUDIO_MUSIC_CHANNEL, true);
}

}  // namespace
}  // namespace game
