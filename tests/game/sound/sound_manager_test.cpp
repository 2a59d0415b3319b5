/*
 * Checks the sound manager from its calls down to the channels of a silent backend, which records
 * each play so that volumes and clips can be read without a sound device. The manager copies a
 * prefab into a ring of effect sources, the audio system gives sources their channels, and the
 * backend holds what would be heard. Stored settings are read when the manager first runs, so a
 * test writes them before making it and then steps a frame.
 */
#include "game/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "game/core/constant.h"
#include "game_fixture.h"

namespace game {
namespace {

class SoundManagerTest : public GameFixture {
 protected:
  SoundManagerTest() {
    // The audio system takes ownership of the backend. The raw pointer is kept for looking inside
    // and is valid only while that system lives.
    auto owned = std::make_unique<engine::SilentAudioBackend>();
    backend = owned.get();
    audio = world.AddSystem<engine::AudioSystem>(std::move(owned));
    engine::ClipDefinition shot;
    shot.duration = 0.5f;
    // Clips 0 to 21, more than the 20 effect sources, so a play beyond a full round still has a
    // clip of its own.
    for (int i = 0; i <= 21; ++i) {
      audio->RegisterClip("clip" + std::to_string(i), shot);
    }
    engine::ClipDefinition tune;
    tune.notes = {{262, 0.5f}, {330, 0.5f}};
    audio->RegisterClip("tune", tune);
    prefab = world.CreateTemplate("EffectSource");
    prefab->AddComponent<engine::AudioSource>();
  }

  /// A manager object built whole before its hooks run, as the scene data builds it: its
  /// music child starts muted and playing, and the first run applies the stored settings.
  SoundManager* MakeManager(const std::string& name = "SoundManager") {
    // AddComponent would otherwise run the manager's hooks while its source and prefab are still
    // unset.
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

  // The backend knows channels, not sources, so a test looks up the channel by object id before it
  // reads a volume or a clip.
  int ChannelOf(const engine::AudioSource* source) const {
    return audio->Channels().ChannelOf(source->ObjectId());
  }

  engine::SilentAudioBackend* backend = nullptr;
  engine::AudioSystem* audio = nullptr;
  engine::Entity* prefab = nullptr;
};

TEST_F(SoundManagerTest, MakesTwentySourcesAndPlaysThemInTurn) {
  SoundManager* manager = MakeManager();
  StepFrames(1);
  ASSERT_EQ(manager->effectSources.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    // The turn starts at source 0 and moves on by one with each play, so clip i lands on source i.
    manager->Play("clip" + std::to_string(i));
    EXPECT_EQ(manager->effectSources[static_cast<size_t>(i)]->clip, "clip" + std::to_string(i));
  }
  EXPECT_EQ(manager->audioIndex, 0) << "back at the first source after 20 plays";
  for (const auto& source : manager->effectSources) {
    // No frame passes between the plays and each clip lasts 0.5 s, so none can have ended yet.
    EXPECT_TRUE(source->IsPlaying()) << "20 effects overlap";
  }

  engine::AudioSource* first = manager->effectSources[0].Get();
  const int firstChannel = ChannelOf(first);
  // All 20 sources are busy. The turn goes on regardless of that and reuses source 0 on the
  // channel it already has.
  manager->Play("clip20");
  EXPECT_EQ(manager->audioIndex, 1);
  EXPECT_EQ(first->clip, "clip20");
  EXPECT_EQ(ChannelOf(first), firstChannel);
  EXPECT_EQ(backend->ChannelState(firstChannel).clip->Name(), "clip20")
      << "the 21st effect cuts the 1st off";
  EXPECT_FLOAT_EQ(backend->ChannelState(firstChannel).elapsed, 0.0f);
  // The neighbor keeps its clip: only the source whose turn it is gets replaced.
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
  ASSERT_FALSE(backend->History().empty());
  // The history holds each play with its starting volume, so a sound that began audibly before the
  // stored mute was applied would be caught, which the final state alone would miss.
  for (const auto& play : backend->History()) {
    EXPECT_FLOAT_EQ(play.volume, 0.0f) << play.clip << " on channel " << play.channel;
  }
  // Muted music keeps running at volume 0 instead of stopping, so unmuting needs no restart.
  EXPECT_TRUE(backend->IsPlaying(engine::AUDIO_MUSIC_CHANNEL));
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 0.0f);

  // Unmuting restores the stored volumes, which muting left alone.
  manager->UnMute();
  // No frame is stepped after UnMute, so the change has to reach the playing channels during the
  // call.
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
  // The effect starts at 0.75 and is then changed while it plays, which shows that the setter
  // reaches running sounds and not just later ones.
  manager->Play("clip0");
  manager->SetEffectVolume(0.0f);
  manager->SetBackgroundVolume(1.0f);
  EXPECT_FLOAT_EQ(backend->ChannelState(ChannelOf(manager->effectSources[0].Get())).volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->ChannelState(engine::AUDIO_MUSIC_CHANNEL).volume, 1.0f);
  // SetEffectVolume(0) above changed what is heard, while the stored value is still 0.75.
  EXPECT_TRUE(Store().GetFloat(Constant::SFXVolume) == 0.75f) << "the manager never writes";
}

TEST_F(SoundManagerTest, ADuplicateFromAReloadedSceneRemovesItselfAndTheFirstPlaysOn) {
  EnterScene("First");
  SoundManager* first = MakeManager();
  StepFrames(1);
  const engine::AudioSource* music = first->backgroundSource.Get();
  // Loading this scene makes a second manager while the first one, which outlives scene changes,
  // is still playing.
  world.Scenes().Register("Again", [this](engine::World&, std::string&) {
    MakeManager("SoundManager");
    return true;
  });
  ASSERT_TRUE(world.Scenes().LoadSceneNow("Again"));
  StepFrames(2);

  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_EQ(world.FindComponents<SoundManager>(true).size(), 1u);
  // The music channel is identified by the source's object id, since both managers play the same
  // clip and its name would not tell them apart.
  EXPECT_EQ(audio->Channels().SourceOn(engine::AUDIO_MUSIC_CHANNEL), music->ObjectId())
      << "the duplicate's music neither took over nor stopped the first's";
  // Goes through the shared instance, so it also proves that the removed duplicate did not clear
  // or replace it.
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
  // A skipped play does not use up a turn, so the next effect still starts at source 0.
  EXPECT_EQ(manager->audioIndex, 0);
}

}  // namespace
}  // namespace game
