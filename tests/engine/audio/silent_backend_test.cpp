/*
 * Drives channel allocation on top of a backend that makes no sound, so playback time moves only
 * when a test calls Advance and exact durations can be checked. Play takes a source id, a clip, a
 * loop flag, a volume and a music flag, and returns the channel number under which the backend's
 * state can then be read. The later tests compare this backend with the SDL mixer one, opened on
 * SDL's dummy driver, and skip if it cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_channels.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"

namespace engine {
namespace {

ClipPtr Clip(const std::string& name, float seconds) {
  ClipDefinition d;
  d.duration = seconds;
  return AudioClip::Make(name, d);
}

class SilentBackendTest : public ::testing::Test {
 protected:
  SilentAudioBackend backend;
  // Bound to the backend above, so the order of these two members matters: members are built in
  // declaration order and destroyed in reverse.
  AudioChannels channels{backend};
  ClipPtr shot = Clip("shot", 0.1f);
  ClipPtr coin = Clip("coin", 0.3f);
};

TEST_F(SilentBackendTest, SourcesPlayTheirClipsUntilTheEnd) {
  const int a = channels.Play(1, shot, false, 0.5f, false);
  const int b = channels.Play(2, coin, false, 1.0f, false);
  ASSERT_NE(a, b);
  EXPECT_EQ(backend.ChannelState(a).clip, shot);
  EXPECT_EQ(backend.ChannelState(b).clip, coin);
  EXPECT_FLOAT_EQ(backend.ChannelState(a).volume, 0.5f);
  EXPECT_EQ(channels.SourceOn(a), 1u);

  // 0.15 s falls between the two lengths of 0.1 s and 0.3 s, so just one clip has ended. The next
  // step brings the total to 0.35 s, past both.
  channels.Advance(0.15f);
  EXPECT_FALSE(channels.IsPlaying(1)) << "a 0.1 s clip is over after 0.15 s";
  EXPECT_TRUE(channels.IsPlaying(2));
  EXPECT_EQ(channels.SourceOn(a), 0u);
  channels.Advance(0.2f);
  EXPECT_FALSE(channels.IsPlaying(2));
}

TEST_F(SilentBackendTest, PlayingAgainRestartsOnTheSameChannel) {
  const int first = channels.Play(1, shot, false, 1.0f, false);
  channels.Advance(0.08f);
  EXPECT_EQ(channels.Play(1, coin, false, 1.0f, false), first);
  EXPECT_EQ(backend.ChannelState(first).clip, coin);
  EXPECT_FLOAT_EQ(backend.ChannelState(first).elapsed, 0.0f);
  // 0.08 s + 0.25 s = 0.33 s would be past the 0.3 s coin if the old position were kept; counted
  // from the restart it is only at 0.25 s.
  channels.Advance(0.25f);
  EXPECT_TRUE(channels.IsPlaying(1)) << "the restarted clip runs its full length";
}

TEST_F(SilentBackendTest, TwentyEffectChannelsThenTheOldestIsCutOff) {
  // Source ids start at 1 because SourceOn answers 0 for a channel without a sound. Channels are
  // handed out from 0 upwards, so source s lands on channel s - 1.
  for (std::uint64_t s = 1; s <= 20; ++s) {
    EXPECT_EQ(channels.Play(s, coin, false, 1.0f, false), static_cast<int>(s - 1));
  }
  for (std::uint64_t s = 1; s <= 20; ++s) {
    EXPECT_TRUE(channels.IsPlaying(s));
  }

  // No time has passed and the twenty sounds share one clip, so only the order of starting can
  // decide which one is taken.
  const int stolen = channels.Play(21, shot, false, 1.0f, false);
  EXPECT_EQ(stolen, 0) << "the sound started first gives way";
  EXPECT_FALSE(channels.IsPlaying(1));
  EXPECT_TRUE(channels.IsPlaying(21));
  EXPECT_TRUE(channels.IsPlaying(2));
  EXPECT_NE(stolen, AUDIO_MUSIC_CHANNEL);

  // A channel whose sound ended is reused before any sounding one is taken.
  channels.Advance(0.12f);
  // At 0.12 s the 0.1 s shot is over while the 0.3 s coins still sound, which leaves channel 0 as
  // the one free effect channel.
  EXPECT_FALSE(channels.IsPlaying(21));
  EXPECT_EQ(channels.Play(1, shot, false, 1.0f, false), 0);
  EXPECT_TRUE(channels.IsPlaying(2)) << "channel 0 was free, channel 1 keeps its sound";
}

TEST_F(SilentBackendTest, LoopingKeepsPlayingUntilStopped) {
  const int c = channels.Play(1, shot, true, 1.0f, false);
  // Ten full rounds of 0.1 s and half of another leave the position near 0.05 s. Wrapping in float
  // is inexact, hence the tolerance below.
  channels.Advance(1.05f);
  EXPECT_TRUE(channels.IsPlaying(1));
  EXPECT_NEAR(backend.ChannelState(c).elapsed, 0.05f, 1e-3f);
  channels.Stop(1);
  EXPECT_FALSE(channels.IsPlaying(1));
  EXPECT_EQ(channels.ChannelOf(1), -1);
  channels.Stop(1);  // stopping twice is harmless
}

TEST_F(SilentBackendTest, MusicHasTwoChannelsOfItsOwnForCrossFades) {
  for (std::uint64_t s = 1; s <= 20; ++s) {
    channels.Play(s, coin, false, 1.0f, false);
  }
  EXPECT_EQ(channels.Play(100, shot, true, 0.3f, true), AUDIO_MUSIC_CHANNEL);
  for (std::uint64_t s = 1; s <= 20; ++s) {
    EXPECT_TRUE(channels.IsPlaying(s));
  }
  EXPECT_EQ(channels.Play(101, coin, true, 0.3f, true), AUDIO_MUSIC_CHANNEL + 1);
  EXPECT_TRUE(channels.IsPlaying(100)) << "one tune fades out while the next fades in";
  // Source 100 began before 101, so it is the one to go, although both still loop.
  EXPECT_EQ(channels.Play(102, coin, true, 0.3f, true), AUDIO_MUSIC_CHANNEL)
      << "a third tune takes the channel of the one started first";
  EXPECT_FALSE(channels.IsPlaying(100));
  EXPECT_TRUE(channels.IsPlaying(101));
}

TEST_F(SilentBackendTest, VolumeChangesReachTheChannel) {
  const int c = channels.Play(1, coin, false, 1.0f, false);
  channels.SetVolume(1, 0.0f);
  EXPECT_FLOAT_EQ(backend.ChannelState(c).volume, 0.0f);
  EXPECT_TRUE(channels.IsPlaying(1)) << "a muted sound keeps its place in time";
  // A volume above 1 is held at 1. The history still has a single entry afterwards: it grows with
  // plays, not with volume changes.
  channels.SetVolume(1, 2.0f);
  EXPECT_FLOAT_EQ(backend.ChannelState(c).volume, 1.0f);
  ASSERT_EQ(backend.History().size(), 1u);
  EXPECT_EQ(backend.History()[0].clip, "coin");
}

TEST(AudioSystemClips, SynthesisedOnlyForABackendThatPlaysSamples) {
  ClipDefinition d;
  d.duration = 0.5f;
  AudioSystem silent(std::make_unique<SilentAudioBackend>());
  ClipPtr quiet = silent.RegisterClip("shot", d);
  // Plays straight on backend channel 0 without asking for a channel, yet advancing the channels
  // still moves its clock: 0.2 s of 0.5 s.
  silent.Backend().Play(0, quiet, false, 1.0f);
  silent.Channels().Advance(0.2f);
  EXPECT_TRUE(silent.Backend().IsPlaying(0)) << "timed by its length alone";
  EXPECT_FLOAT_EQ(quiet->LengthSeconds(), 0.5f);
  // Must be checked before Samples() is called, since that call renders the samples on demand.
  EXPECT_FALSE(quiet->IsSynthesised());
  EXPECT_EQ(quiet->Samples().size(), quiet->SampleCount()) << "made when asked for";

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = OpenSdlMixerBackend(error);
  // Needed only while the device is being opened; removed at once so that later tests do not
  // inherit the driver choice.
  unsetenv("SDL_AUDIODRIVER");
  if (!mixer) {
    GTEST_SKIP() << error;
  }
  AudioSystem sounding(std::move(mixer));
  EXPECT_TRUE(sounding.RegisterClip("shot", d)->IsSynthesised()) << "no pause at its first play";
}

TEST(AudioBackendFactory, HeadlessAndDummyDriverAreSilent) {
  EXPECT_EQ(CreateAudioBackend({.headless = true})->Name(), "silent");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(CreateAudioBackend({})->Name(), "silent");
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlMixerBackend, PlaysAndStopsOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  // Opened directly, because the factory answers the dummy driver with the silent backend and the
  // mixer code would never run.
  auto backend = OpenSdlMixerBackend(error);
  unsetenv("SDL_AUDIODRIVER");
  if (!backend) {
    GTEST_SKIP() << error;
  }
  ClipPtr clip = Clip("long", 2.0f);
  backend->Play(3, clip, false, 0.5f);
  EXPECT_TRUE(backend->IsPlaying(3));
  EXPECT_FALSE(backend->IsPlaying(4));
  backend->Play(AUDIO_MUSIC_CHANNEL, clip, true, 0.2f);
  EXPECT_TRUE(backend->IsPlaying(AUDIO_MUSIC_CHANNEL));
  backend->Stop(3);
  EXPECT_FALSE(backend->IsPlaying(3));
  backend->Play(99, clip, false, 1.0f);  // out of range: ignored
}

}  // namespace
}  // namespace engine
