#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/clip_definition.h"

namespace engine {

/// Sample rate of every synthesised clip: mono, signed 16-bit.
inline constexpr int AUDIO_SAMPLE_RATE = 44100;

/// Longest sound the synthesiser makes, in seconds; longer definitions are cut there.
inline constexpr float MAX_SYNTH_SECONDS = 150.0f;

/// Renders a clip to mono 16-bit PCM at AUDIO_SAMPLE_RATE. Out-of-range values in the
/// definition (negative times, volume above 1) are clamped, so any definition renders.
/// The same definition always gives the same samples, noise included.
std::vector<std::int16_t> Synthesize(const ClipDefinition& definition);

/// Number of samples Synthesize produces for the definition.
std::size_t SynthesizedSampleCount(const ClipDefinition& definition);

}  // namespace engine
