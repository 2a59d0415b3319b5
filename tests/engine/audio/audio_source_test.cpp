/*
 * Drives audio sources in a world whose backend makes no sound but keeps each channel's clip and
 * volume for the tests to look at. A source plays through the world's audio system, which passes
 * its orders on to the backend, and stepping the world moves the playing time on. Tests find a
 * source's channel by its object id and then check the backend's record of it.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/scene/world.h"

namespace engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto owned = std::make_unique<SilentAudioBackend>();
    // The pointer is taken before the move, because afterwards the audio system owns the backend.
    backend = owned.get();
    audio = world.AddSystem<AudioSystem>(std::move(owned));
    ClipDefinition shot;
    shot.duration = 0.1f;
    audio->RegisterClip("shot", shot);
    ClipDefinition tune;
    // A clip with notes gets its length from them: 0.5 + 0.5 = 1 s.
    tune.notes = {{262, 0.5f}, {330, 0.5f}};
    audio->RegisterClip("tune", tune);
  }

  AudioSource* MakeSource(const std::string& name, const std::string& clip) {
    auto* source = world.CreateEntity(name)->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
  }

  World world;
  SilentAudioBackend* backend = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, PlaysItsClipUntilTheClipEnds) {
  AudioSource* source = MakeSource("gun", "shot");
  world.Step(FRAME);
  source->SetVolume(0.4f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  const int channel = audio->Channels().ChannelOf(source->ObjectId());
  ASSERT_GE(channel, 0);
  EXPECT_EQ(backend->ChannelState(channel).clip->Name(), "shot");
  EXPECT_FLOAT_EQ(backend->ChannelState(channel).volume, 0.4f);
  // 5 frames are 5/60 = 0.083 s, short of the clip's 0.1 s; the two after them make 7/60 = 0.117
  // s.
  for (int i = 0; i < 5; ++i) {
    world.Step(FRAME);
  }
  EXPECT_TRUE(source->IsPlaying());
  for (int i = 0; i < 2; ++i) {
    world.Step(FRAME);
  }
  EXPECT_FALSE(source->IsPlaying()) << "0.1 s is over after 7 frames";
}

TEST_F(AudioSourceTest, MuteSilencesWithoutLosingTheVolume) {
  AudioSource* source = MakeSource("gun", "shot");
  source->SetVolume(0.7f);
  source->SetMute(true);
  source->Play();
  const int channel = audio->Channels().ChannelOf(source->ObjectId());
  EXPECT_FLOAT_EQ(backend->ChannelState(channel).volume, 0.0f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(backend->ChannelState(channel).volume, 0.7f);
  // A volume above 1 is cut to 1.
  source->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, MusicLoopsOnItsChannelAndStopsWithItsObject) {
  AudioSource* music = MakeSource("bgm", "tune");
  music->music = true;
  music->loop = true;
  music->Play();
  EXPECT_EQ(audio->Channels().ChannelOf(music->ObjectId()), AUDIO_MUSIC_CHANNEL);
  // 180 frames are 3 s, three times the tune's length.
  for (int i = 0; i < 180; ++i) {
    world.Step(FRAME);
  }
  EXPECT_TRUE(music->IsPlaying()) << "a looping tune plays on past its length";
  music->GetEntity().SetActive(false);
  // The channel is free at once, with no step in between.
  EXPECT_FALSE(backend->IsPlaying(AUDIO_MUSIC_CHANNEL));
}

TEST_F(AudioSourceTest, PlayOnActivateAndDestroyedSourcesFreeTheirChannel) {
  Entity* e = world.CreateEntity("holder");
  // Switched off before the source is added, so its fields can be filled in before the activation
  // that starts it.
  e->SetActive(false);
  auto* source = e->AddComponent<AudioSource>();
  source->clip = "tune";
  source->playOnActivate = true;
  EXPECT_FALSE(source->IsPlaying());
  e->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Looked up before the destroy, while the source can still be asked for its id.
  const int channel = audio->Channels().ChannelOf(source->ObjectId());
  world.Destroy(e);
  world.Step(FRAME);
  EXPECT_FALSE(backend->IsPlaying(channel));
}

TEST_F(AudioSourceTest, ClipFromCodeAndMissingClips) {
  AudioSource* source = MakeSource("s", "nothing-by-this-name");
  source->Play();  // logs, plays nothing
  EXPECT_FALSE(source->IsPlaying());
  // Setting a clip object also updates the name field, so both ways of choosing a clip agree.
  source->SetClip(audio->FindClip("shot"));
  EXPECT_EQ(source->clip, "shot");
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  World bare;  // no audio system: silent, no crash
  auto* lonely = bare.CreateEntity("x")->AddComponent<AudioSource>();
  lonely->clip = "shot";
  lonely->Play();
  EXPECT_FALSE(lonely->IsPlaying());
}

}  // namespace
}  // namespace engine
