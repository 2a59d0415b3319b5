#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_definition.h"
#include "engine/core/scene/data_report.h"

namespace engine {

class AudioSystem;

/// A clip definition read from data, with the name scene data plays it by.
struct NamedClip {
  std::string name;
  ClipDefinition definition;
};

/// Longest clip the data may define, in seconds (a piece of music lasts a minute or two).
inline constexpr float MAX_CLIP_SECONDS = 120.0f;
/// All clips of the data together, in seconds: each is synthesised into memory at start.
inline constexpr double MAX_ALL_CLIPS_SECONDS = 400.0;
/// Most clips the data may define.
inline constexpr std::size_t MAX_CLIPS = 1000;
/// Highest pitch the data may name, in Hz.
inline constexpr float MAX_CLIP_FREQUENCY = 20000.0f;

/// How long a clip plays, in seconds (a melody: its notes together, repeated; a mix: its
/// longest layer), its delay included.
double ClipSeconds(const ClipDefinition& clip);

/// Reads the text of one clip file (`{"clips": {"Name": {...}, ...}}`); `file` names it in
/// messages. Every problem is reported; on any problem nothing is added to `out`.
DataReport ParseClipFile(std::string_view text, const std::string& file,
                         std::vector<NamedClip>& out);

/// Reads every ".json" file directly in `<dataDir>/sounds`, in name order. A clip name may
/// be defined once across all of them. A data folder without a sounds folder has no clips.
/// On any problem `out` is left as it was. `checkedFiles`, when given, receives the number
/// of files read.
DataReport ReadClipFiles(const std::string& dataDir, std::vector<NamedClip>& out,
                         int* checkedFiles = nullptr);

/// Reports every clip of `clips` that no scene or template of the data folder names: a sound
/// that nothing plays is either forgotten in the data or left over from an old one.
DataReport ReportUnplayedClips(const std::string& dataDir, const std::vector<NamedClip>& clips);

/// Reads the clip files of the data folder and registers every clip in `audio` (each is
/// synthesised once, here). On any problem no clip is registered and the report says why.
DataReport LoadClips(AudioSystem& audio, const std::string& dataDir);

}  // namespace engine
