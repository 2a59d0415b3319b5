/*
 * Mixes clips into float buffers by calling Mix directly, without an audio device, so each test
 * decides how many samples pass between two changes. The results are judged by peak level, by
 * comparison with the clip's own samples and by which channels still play.
 */
#include "engine/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synthesizer.h"

namespace engine {
namespace {

ClipPtr Tone(float hz, float seconds, float volume) {
  ClipDefinition d;
  d.frequency = hz;
  d.duration = seconds;
  d.volume = volume;
  // With no fades and full sustain the tone is at its level from the start, so any fade seen in a
  // test comes from the mixer.
  d.attack = d.decay = d.release = 0.0f;
  d.sustain = 1.0f;
  return AudioClip::Make("tone", d);
}

float PeakOf(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) {
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

TEST(VoiceMixer, AQuietSoundPassesUnchanged) {
  VoiceMixer mixer;
  const ClipPtr tone = Tone(440.0f, 0.1f, 0.5f);
  mixer.Play(0, tone, false, 1.0f);
  std::vector<float> out(1000);
  mixer.Mix(out.data(), out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], tone->Samples()[i] / 32768.0f, 1e-4f) << i;
  }
}

TEST(VoiceMixer, TwentyLoudSoundsAtOnceStayUnderTheCeiling) {
  VoiceMixer mixer;
  const ClipPtr tone = Tone(440.0f, 0.5f, 1.0f);
  // The tones are identical and start together, so their peaks coincide and the sum is as large as
  // it can get.
  for (int c = 0; c < AUDIO_EFFECT_CHANNELS; ++c) {
    mixer.Play(c, tone, false, 1.0f);
  }
  std::vector<float> out(AUDIO_SAMPLE_RATE / 4);
  mixer.Mix(out.data(), out.size());
  EXPECT_LE(PeakOf(out), VoiceMixer::CEILING);
  EXPECT_GT(PeakOf(out), 0.7f) << "still loud";
}

TEST(VoiceMixer, VolumeChangesGlideAndZeroVolumeIsSilence) {
  VoiceMixer mixer;
  mixer.Play(AUDIO_MUSIC_CHANNEL, Tone(440.0f, 1.0f, 0.5f), true, 0.0f);
  std::vector<float> out(2000);
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(PeakOf(out), 0.0f) << "a muted source makes no sample at all";
  mixer.SetVolume(AUDIO_MUSIC_CHANNEL, 1.0f);
  std::vector<float> first(20);
  mixer.Mix(first.data(), first.size());
  EXPECT_LT(PeakOf(first), 0.05f) << "no jump to the new level: it would click";
  mixer.Mix(out.data(), out.size());
  // The tone's own peak is about 0.5, so passing 0.45 shows that the glide has arrived near full
  // volume.
  EXPECT_GT(PeakOf(out), 0.45f);
}

TEST(VoiceMixer, AClipEndsUnlessItLoops) {
  VoiceMixer mixer;
  const ClipPtr tone = Tone(440.0f, 0.01f, 0.5f);
  mixer.Play(0, tone, false, 1.0f);
  mixer.Play(1, tone, true, 1.0f);
  // Ten samples more than the clip holds, so within one Mix call the first channel runs out and
  // the looping one wraps round.
  std::vector<float> out(tone->SampleCount() + 10);
  mixer.Mix(out.data(), out.size());
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_TRUE(mixer.IsPlaying(1));
  mixer.Stop(1);
  EXPECT_FALSE(mixer.IsPlaying(1));
}

}  // namespace
}  // namespace engine
