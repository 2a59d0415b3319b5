/*
 * Renders clip definitions to 16-bit samples and judges the result by numbers: length, peak,
 * energy and zero crossings. Exact comparisons are used where two renders must agree sample for
 * sample, loose bounds where only the character of the sound matters. SynthesizedSampleCount is
 * held to the size of the real render, so a length known in advance can be relied on.
 */
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Returns the largest magnitude, or 0 for no samples, which is why callers first assert that the
// render is not empty. Working in int lets -32768 count as 32768, which would then exceed the
// 32767 limit tested below.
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

  // Once there are notes, they set the length in place of duration: 0.25 + 0.1 + 0.25 = 0.6 s, not
  // 0.5 s. The 0 Hz note still takes up its time. Adding 0.5 before the cast rounds to the nearest
  // sample instead of cutting off.
  d.notes = {{440.0f, 0.25f}, {0.0f, 0.1f}, {660.0f, 0.25f}};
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
  // Two renders from one seed must match exactly, so no random state may carry over from one call
  // to the next.
  EXPECT_EQ(a, Synthesize(d));
  d.noiseSeed = 8;
  EXPECT_NE(a, Synthesize(d));
}

TEST(Synthesizer, PitchSweepRaisesZeroCrossings) {
  ClipDefinition d;
  d.frequency = 200.0f;
  d.endFrequency = 2000.0f;
  d.duration = 1.0f;
  // A flat envelope leaves the pitch sweep as the only thing that changes along the clip.
  d.attack = d.decay = d.release = 0.0f;
  d.sustain = 1.0f;
  const auto s = Synthesize(d);
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
      // Adds 1 when the sign changes. Zero counts as positive, so -1, 0, 1 is one crossing and not
      // two.
      n += (s[i - 1] < 0) != (s[i] < 0);
    }
    return n;
  };
  const std::size_t tenth = s.size() / 10;
  // The pitch rises tenfold from end to end, but each tenth of the clip averages over part of the
  // sweep, so the bound asks for a factor of five only.
  EXPECT_GT(crossings(s.size() - tenth, s.size()), 5 * crossings(0, tenth));
}

/// Energy of the samples (sum of squares, in full-scale units).
double Energy(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  double e = 0.0;
  // The end is held to the sample count, so the default means "up to the last sample" and a range
  // past the end adds nothing.
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
    const double v = s[i] / 32767.0;
    e += v * v;
  }
  return e;
}

TEST(Synthesizer, LayersMixFromTheirDelaysAndTheLongestSetsTheLength) {
  ClipDefinition low;
  low.frequency = 440.0f;
  low.duration = 0.5f;
  // Two layers at 0.4 add up to 0.8 at most, which leaves the mix below full scale.
  low.volume = 0.4f;
  ClipDefinition late = low;
  late.frequency = 660.0f;
  late.delay = 0.25f;
  late.duration = 0.5f;
  ClipDefinition mix;
  // Full volume on the outer clip keeps the layers unscaled, as the exact comparison with the lone
  // layer needs.
  mix.volume = 1.0f;
  mix.layers = {low, late};
  const auto s = Synthesize(mix);
  // The late layer ends at 0.25 + 0.5 = 0.75 s, after the 0.5 s of the first one.
  EXPECT_EQ(s.size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE * 0.75));
  EXPECT_EQ(SynthesizedSampleCount(mix), s.size());
  // The first quarter second is the low layer alone, sample for sample.
  const auto alone = Synthesize(low);
  const std::size_t quarter = AUDIO_SAMPLE_RATE / 4;
  EXPECT_TRUE(std::equal(alone.begin(), alone.begin() + quarter, s.begin()));
  EXPECT_GT(Energy(s, quarter, 2 * quarter), 1.5 * Energy(alone, quarter, 2 * quarter))
      << "both layers sound together";
  mix.volume = 0.5f;
  EXPECT_LT(Peak(Synthesize(mix)), Peak(s) * 0.55) << "the clip's volume scales the mix";
}

TEST(Synthesizer, RepeatedNotesPlayThePatternAgainAndSweepBendsEachNote) {
  ClipDefinition d;
  d.notes = {{440.0f, 0.1f}, {0.0f, 0.1f}};
  d.repeat = 3;
  const auto s = Synthesize(d);
  // Three rounds of 0.1 s + 0.1 s make 0.6 s. An assertion, because the ranges compared below are
  // cut from this size.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE * 0.6 + 0.5));
  const std::size_t pattern = s.size() / 3;
  // Compares the first round with the third: they match only if each round starts its wave and
  // envelope afresh.
  EXPECT_TRUE(std::equal(s.begin(), s.begin() + pattern, s.begin() + 2 * pattern));
  d.sweep = 0.25f;
  EXPECT_NE(Synthesize(d), s);
}

TEST(Synthesizer, FiltersTakeTheLowOrTheHighEndAway) {
  ClipDefinition d;
  d.waveform = Waveform::Square;
  d.frequency = 100.0f;
  d.duration = 0.5f;
  d.volume = 0.5f;
  const double plain = Energy(Synthesize(d));
  d.highPass = 2000.0f;
  const double thin = Energy(Synthesize(d));
  // Back to 0 so that the low-pass is measured without the high-pass still at work.
  d.highPass = 0.0f;
  d.lowPass = 300.0f;
  const double dull = Energy(Synthesize(d));
  EXPECT_LT(thin, 0.2 * plain) << "a 100 Hz square keeps little above 2 kHz";
  EXPECT_LT(dull, 0.9 * plain);
  // Most of a square wave's energy is in its fundamental. At 100 Hz that lies below the 300 Hz
  // low-pass and far below the 2 kHz high-pass, so the dull version keeps more.
  EXPECT_GT(dull, thin);
}

TEST(Synthesizer, BrokenValuesStillRender) {
  ClipDefinition d;
  d.duration = -1.0f;
  EXPECT_TRUE(Synthesize(d).empty());
  d.duration = 0.1f;
  d.volume = 7.0f;
  // NaN compares false with everything, so a limit written as plain comparisons can let it
  // through.
  d.attack = NAN;
  d.frequency = 1e9f;
  d.sustain = -3.0f;
  const auto s = Synthesize(d);
  // The length depends on the duration alone; the broken level, pitch and envelope values do not
  // change it.
  EXPECT_EQ(s.size(), static_cast<std::size_t>(AUDIO_SAMPLE_RATE / 10));
  EXPECT_EQ(s.back(), 0);
  d.duration = 1e9f;  // capped, not gigabytes
  EXPECT_LE(SynthesizedSampleCount(d),
            static_cast<std::size_t>(AUDIO_SAMPLE_RATE * MAX_SYNTH_SECONDS));
}

}  // namespace
}  // namespace engine
