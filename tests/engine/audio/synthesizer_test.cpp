/*
 * Checks the samples that Synthesize renders from a ClipDefinition: their number, level, envelope
 * ends, pitch and repeatability. Each test fills in a definition, renders it and measures the
 * 16-bit result, mostly through Peak. SynthesizedSampleCount must agree with the rendered size, as
 * it gives the length without rendering.
 */
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Largest absolute sample, or 0 for an empty clip. Widening to int lets -32768 give 32768, which
// 16 bits cannot hold.
int Peak(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  return peak;
}

TEST(Synthesizer, LengthFollowsDurationAndNotes) {
  ClipDefinition d;
  d.duration = 0.5f;
  EXPECT_EQ(Synthesize(d).size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE / 2));

  d.notes = {{440.0f, 0.25f}, {0.0f, 0.1f}, {660.0f, 0.25f}};
  // The notes replace the 0.5 s duration: 0.25 + 0.1 + 0.25 = 0.6 s, with the 0 Hz note counting
  // as time. Adding 0.5 rounds to the nearest sample.
  EXPECT_EQ(Synthesize(d).size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE * 0.6 + 0.5));
  EXPECT_EQ(SynthesizedSampleCount(d), Synthesize(d).size());
}

TEST(Synthesizer, EveryWaveformSoundsAndEndsAtZero) {
  for (Waveform w :
       {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    ClipDefinition d;
    d.waveform = w;
    d.frequency = 300.0f;
    d.endFrequency = 900.0f;
    d.duration = 0.3f;
    d.volume = 1.0f;
    const auto s = Synthesize(d);
    SCOPED_TRACE(static_cast<int>(w));
    ASSERT_FALSE(s.empty());
    EXPECT_GT(Peak(s), 20000);
    EXPECT_LE(Peak(s), 32767);
    EXPECT_EQ(s.front(), 0) << "attack starts from silence";
    EXPECT_EQ(s.back(), 0) << "release ends in silence";
    // The tail of the release is close to zero, not cut off at full level.
    const std::vector<std::int16_t> tail(s.end() - 20, s.end());
    EXPECT_LT(Peak(tail), 1000);
  }
}

TEST(Synthesizer, ZeroVolumeIsSilent) {
  ClipDefinition d;
  d.waveform = Waveform::Square;
  d.volume = 0.0f;
  const auto s = Synthesize(d);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(Peak(s), 0);
}

TEST(Synthesizer, NoiseIsDeterministicPerSeed) {
  ClipDefinition d;
  d.waveform = Waveform::Noise;
  d.frequency = 4000.0f;
  d.noiseSeed = 7;
  const auto a = Synthesize(d);
  EXPECT_EQ(a, Synthesize(d));
  d.noiseSeed = 8;
  EXPECT_NE(a, Synthesize(d));
}

TEST(Synthesizer, PitchSweepRaisesZeroCrossings) {
  ClipDefinition d;
  d.frequency = 200.0f;
  d.endFrequency = 2000.0f;
  d.duration = 1.0f;
  // With no attack, decay or release and full sustain, the envelope stays flat and the crossings
  // depend on pitch alone.
  d.attack = d.decay = d.release = 0.0f;
  d.sustain = 1.0f;
  const auto s = Synthesize(d);
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
      // Counts a change between negative and non-negative, so a sample of exactly 0 is not counted
      // twice.
      n += (s[i - 1] < 0) != (s[i] < 0);
    }
    return n;
  };
  const std::size_t tenth = s.size() / 10;
  // The end pitch is ten times the start, but each tenth of the clip averages over part of the
  // sweep, so the ratio falls short of ten; five leaves a margin.
  EXPECT_GT(crossings(s.size() - tenth, s.size()), 5 * crossings(0, tenth));
}

TEST(Synthesizer, BrokenValuesStillRender) {
  ClipDefinition d;
  d.duration = -1.0f;
  EXPECT_TRUE(Synthesize(d).empty());
  d.duration = 0.1f;
  // Each value from here on is out of range or not a number, yet the length must still follow the
  // valid 0.1 s and the last sample must be 0.
  d.volume = 7.0f;
  d.attack = NAN;
  d.frequency = 1e9f;
  d.sustain = -3.0f;
  const auto s = Synthesize(d);
  EXPECT_EQ(s.size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE / 10));
  EXPECT_EQ(s.back(), 0);
  d.duration = 1e9f;  // capped, not gigabytes
  // Only the count is asked for, so nothing is rendered; it is held to at most 60 s of samples.
  EXPECT_LE(SynthesizedSampleCount(d), static_cast<std::size_t>(AUDIO_SAMPLE_RATE * 60));
}

}  // namespace
}  // namespace engine
