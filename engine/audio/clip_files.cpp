/*
 * Reads sound definitions from the JSON files in a data folder's sounds directory, checks them and
 * registers them with the audio system. LoadClips calls ReadClipFiles, which passes each file's
 * text to ParseClipFile, where a ClipReader walks the JSON from the file level down to single
 * values. Problems are gathered in a DataReport with their file and place, and reading goes on
 * where it can, so one run shows many of them. Results move up a level only when nothing below
 * them failed. ReportUnplayedClips is a separate check of clip names against the texts in scenes
 * and templates.
 */
#include "engine/audio/clip_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/scene/data_json.h"
#include "engine/core/scene/scene_files.h"
#include "engine/platform/log.h"

namespace engine {

using data::Describe;
using data::Index;
using data::Join;
using data::Json;

namespace {

// Wave casts a name's position here to a Waveform, so the order must match the enum. A new
// waveform goes at the same position in both.
constexpr std::array<const char*, 5> WAVEFORM_NAMES = {"Sine", "Square", "Triangle", "Saw",
                                                       "Noise"};
// Used only in the message for an unknown key. The keys really accepted are the branches in Clip,
// so a new key belongs in both places.
constexpr const char* CLIP_KEYS =
    "waveform, frequency, endFrequency, duration, volume, attack, decay, sustain, release, "
    "dutyCycle, noiseSeed, notes, repeat, sweep, lowPass, highPass, delay, layers";
constexpr std::size_t MAX_LAYERS = 16;

// Checks the JSON of one file, with a method for each kind of value. Apart from NoteName, which
// leaves the message to Pitch, a reader that returns false has reported why. On failure the out
// argument keeps its old value, so callers can carry on and collect more errors. The file name and
// the report are held by reference and must outlive the reader.
class ClipReader {
 public:
  ClipReader(const std::string& file, DataReport& report) : file_(file), report_(report) {}

  void Error(const std::string& place, const std::string& text) {
    data::Report(report_, file_, place, text);
  }

  // A finite number in [low, high] (or (low, high] when lowOpen); integers serve as floats.
  bool Float(const Json& json, const std::string& place, float low, float high, bool lowOpen,
             const std::string& what, float& out) {
    const std::string expected = "expected " + what + " " + (lowOpen ? "above " : "") +
                                 NumberText(low) + (lowOpen ? ", at most " : "..") +
                                 NumberText(high);
    if (!json.is_number()) {
      Error(place, expected + ", got " + Describe(json));
      return false;
    }
    const double d = json.get<double>();
    // Tested as a double before narrowing, so that a value just above the limit cannot round into
    // range. With lowOpen the low bound itself is refused, which is how a duration of 0 is turned
    // away.
    if (!std::isfinite(d) || d < low || d > high || (lowOpen && d == low)) {
      Error(place, expected + ", got " + NumberText(d));
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool Seed(const Json& json, const std::string& place, std::uint32_t& out) {
    const std::string expected = "expected an int 0..4294967295";
    // A number written as 1.0 counts as a float in the JSON library and is refused, although its
    // value is whole.
    if (!json.is_number_integer()) {
      Error(place, expected + ", got " + Describe(json));
      return false;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // needs its own test. The comparison is made in 64 bits because 4294967296 would become 0 once
    // cast to 32.
    if (json.is_number_unsigned() ? json.get<std::uint64_t>() > UINT32_MAX
                                  : json.get<std::int64_t>() < 0) {
      Error(place, expected + ", got " + json.dump());
      return false;
    }
    out = static_cast<std::uint32_t>(json.get<std::uint64_t>());
    return true;
  }

  bool Wave(const Json& json, const std::string& place, Waveform& out) {
    const std::string expected = "expected one of " + data::NameList(WAVEFORM_NAMES);
    if (!json.is_string()) {
      Error(place, expected + ", got " + Describe(json));
      return false;
    }
    const std::string& name = json.get_ref<const std::string&>();
    for (std::size_t i = 0; i < WAVEFORM_NAMES.size(); ++i) {
      if (name == WAVEFORM_NAMES[i]) {
        out = static_cast<Waveform>(i);
        return true;
      }
    }
    Error(place, "unknown waveform '" + name + "' (" + expected + ")");
    return false;
  }

  // "A4" is 440 Hz; a letter A..G, an optional '#' or 'b', an octave 0..8.
  static bool NoteName(const std::string& name, float& hz) {
    // Semitones above C, indexed by the letter minus 'A'. Octaves begin at C, so A and B carry the
    // largest steps.
    static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') {
      return false;
    }
    int semitone = SEMITONES[name[0] - 'A'];
    std::size_t at = 1;
    if (name.size() == 3) {
      if (name[1] == '#') {
        ++semitone;
      } else if (name[1] == 'b') {
        --semitone;
      } else {
        return false;
      }
      at = 2;
    }
    // A two-character name must have its octave in second place, so "A#" fails here.
    if (name[at] < '0' || name[at] > '8') {
      return false;
    }
    // The MIDI note number, where A4 is 12 * (4 + 1) + 9 = 69 and so gives exactly 440 Hz. Bb4 is
    // 60 + 11 - 1 = 70, about 466.2 Hz. An accidental may cross the octave: Cb4 has semitone -1
    // and gives 59, the same pitch as B3.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return true;
  }

  bool Pitch(const Json& json, const std::string& place, float& out) {
    const std::string expected =
        "expected a note name such as \"C4\", \"F#3\" or \"Bb4\", \"rest\", or a frequency "
        "in Hz 0.." +
        NumberText(MAX_CLIP_FREQUENCY);
    if (json.is_string()) {
      const std::string& name = json.get_ref<const std::string&>();
      // A rest is stored as frequency 0, the same result as writing the number 0.
      if (name == "rest") {
        out = 0.0f;
        return true;
      }
      if (NoteName(name, out)) {
        return true;
      }
      Error(place, expected + ", got '" + name + "'");
      return false;
    }
    if (json.is_number()) {
      return Float(json, place, 0.0f, MAX_CLIP_FREQUENCY, false, "a frequency in Hz", out);
    }
    Error(place, expected + ", got " + Describe(json));
    return false;
  }

  bool Notes(const Json& json, const std::string& place, std::vector<NoteDefinition>& out) {
    if (!json.is_array() || json.empty()) {
      Error(place, "expected a list of one or more notes [pitch, seconds], got " +
                       (json.is_array() ? std::string("an empty list") : Describe(json)));
      return false;
    }
    bool ok = true;
    // Filled aside and moved out only if all notes were good. A bad note is reported and skipped,
    // so the ones after it are still checked.
    std::vector<NoteDefinition> notes;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const Json& n = json[i];
      const std::string at = Index(place, i);
      if (!n.is_array() || n.size() != 2) {
        Error(at, "expected a note [pitch, seconds], got " +
                      (n.is_array() ? "a list of " + std::to_string(n.size()) : Describe(n)));
        ok = false;
        continue;
      }
      NoteDefinition note;
      // Both parts are read before either result is tested, so a note with a bad pitch and a bad
      // time gets two messages.
      const bool pitchOk = Pitch(n[0], Index(at, 0), note.frequency);
      const bool timeOk =
          Float(n[1], Index(at, 1), 0.0f, MAX_CLIP_SECONDS, true, "seconds", note.duration);
      if (!pitchOk || !timeOk) {
        ok = false;
        continue;
      }
      notes.push_back(note);
    }
    if (ok) {
      out = std::move(notes);
    }
    return ok;
  }

  // Accepts a whole number from low to high, both included. For a negative low the unsigned test
  // compares with 0 instead, since casting the negative bound to unsigned would turn it into a
  // huge number.
  bool Count(const Json& json, const std::string& place, int low, int high, int& out) {
    const std::string expected =
        "expected an int " + std::to_string(low) + ".." + std::to_string(high);
    if (!json.is_number_integer()) {
      Error(place, expected + ", got " + Describe(json));
      return false;
    }
    // Unsigned first: a value above the int64 range must not wrap into range.
    const bool inRange =
        json.is_number_unsigned()
            ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
                  json.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(low, 0))
            : json.get<std::int64_t>() >= low && json.get<std::int64_t>() <= high;
    if (!inRange) {
      Error(place, expected + ", got " + json.dump());
      return false;
    }
    out = json.get<int>();
    return true;
  }

  bool Layers(const Json& json, const std::string& place, std::vector<ClipDefinition>& out) {
    if (!json.is_array() || json.empty() || json.size() > MAX_LAYERS) {
      Error(place,
            "expected a list of 1.." + std::to_string(MAX_LAYERS) + " clips, got " +
                (json.is_array() ? "a list of " + std::to_string(json.size()) : Describe(json)));
      return false;
    }
    bool ok = true;
    std::vector<ClipDefinition> layers(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      // Clip stands to the left of && so that it runs for each layer even after an earlier one
      // failed. Passing false forbids layers inside a layer, which keeps the recursion one level
      // deep.
      ok = Clip(json[i], Index(place, i), layers[i], false) && ok;
    }
    if (ok) {
      out = std::move(layers);
    }
    return ok;
  }

  // Kept whole: a sequence of cases that reads best in one place.
  // NOLINTNEXTLINE(readability-function-cognitive-complexity)
  bool Clip(const Json& json, const std::string& place, ClipDefinition& out,
            bool mayHaveLayers = true) {
    if (!json.is_object()) {
      Error(place, "expected a clip object {\"waveform\": ...}, got " + Describe(json));
      return false;
    }
    // Starts from the struct's defaults, so a key left out of the file keeps its default value.
    ClipDefinition d;
    bool ok = true;
    for (const auto& [key, value] : json.items()) {
      const std::string at = Join(place, key);
      bool fieldOk = true;
      if (key == "waveform") {
        fieldOk = Wave(value, at, d.waveform);
      } else if (key == "frequency") {
        fieldOk =
            Float(value, at, 1.0f, MAX_CLIP_FREQUENCY, false, "a frequency in Hz", d.frequency);
      } else if (key == "endFrequency") {
        // The range starts at 0, so the negative value meaning "no sweep" cannot be written in a
        // file; leaving the key out gives it.
        fieldOk =
            Float(value, at, 0.0f, MAX_CLIP_FREQUENCY, false, "a frequency in Hz", d.endFrequency);
      } else if (key == "duration") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_SECONDS, true, "seconds", d.duration);
      } else if (key == "volume") {
        fieldOk = Float(value, at, 0.0f, 1.0f, false, "a volume", d.volume);
      } else if (key == "attack") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_SECONDS, false, "seconds", d.attack);
      } else if (key == "decay") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_SECONDS, false, "seconds", d.decay);
      } else if (key == "sustain") {
        fieldOk = Float(value, at, 0.0f, 1.0f, false, "a level", d.sustain);
      } else if (key == "release") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_SECONDS, false, "seconds", d.release);
      } else if (key == "dutyCycle") {
        // The bounds widen from float to double in the test: 0.01f becomes slightly less than 0.01
        // and 0.99f slightly more than 0.99, so both limits can be written as they stand.
        fieldOk = Float(value, at, 0.01f, 0.99f, false, "a fraction", d.dutyCycle);
      } else if (key == "noiseSeed") {
        fieldOk = Seed(value, at, d.noiseSeed);
      } else if (key == "notes") {
        fieldOk = Notes(value, at, d.notes);
      } else if (key == "repeat") {
        fieldOk = Count(value, at, 1, 1000, d.repeat);
      } else if (key == "sweep") {
        fieldOk = Float(value, at, 0.01f, 16.0f, false, "a factor", d.sweep);
      } else if (key == "lowPass") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_FREQUENCY, false, "a frequency in Hz", d.lowPass);
      } else if (key == "highPass") {
        fieldOk =
            Float(value, at, 0.0f, MAX_CLIP_FREQUENCY, false, "a frequency in Hz", d.highPass);
      } else if (key == "delay") {
        fieldOk = Float(value, at, 0.0f, MAX_CLIP_SECONDS, false, "seconds", d.delay);
      } else if (key == "layers" && mayHaveLayers) {
        fieldOk = Layers(value, at, d.layers);
      } else if (key == "layers") {
        // Reached only for a layer, because the branch above takes the key when layers are
        // allowed. Without this case the author of the file would be told that the key is unknown.
        Error(at, "a layer has no layers of its own");
        fieldOk = false;
      } else {
        Error(at, std::string("unknown key (expected ") + CLIP_KEYS + ")");
        fieldOk = false;
      }
      ok = ok && fieldOk;
    }
    // A melody takes its pitches and lengths from its notes; a tone setting beside them
    // would be silently ignored, so it is refused.
    if (json.contains("notes")) {
      for (const char* key : {"frequency", "endFrequency", "duration"}) {
        if (json.contains(key)) {
          Error(Join(place, key),
                "a clip with notes takes its pitches and lengths from the notes; leave this "
                "key out");
          ok = false;
        }
      }
    }
    // A mix takes its sound from its layers; a tone key beside them would be ignored.
    if (json.contains("layers")) {
      for (const auto& [key, value] : json.items()) {
        if (key != "layers" && key != "volume" && key != "delay") {
          Error(Join(place, key),
                "a clip with layers takes its sound from them; only volume and delay may stand "
                "beside them");
          ok = false;
        }
      }
    }
    // Looks for the written key and not at the value, so an explicit repeat of 1 without notes is
    // refused as well.
    if (json.contains("repeat") && !json.contains("notes")) {
      Error(Join(place, "repeat"), "only notes repeat; this clip has none");
      ok = false;
    }
    // Waits until all fields are good, since a field that failed still holds its default and would
    // give a misleading length. A layer is measured by its own call first and then again as part
    // of the mix.
    if (ok && ClipSeconds(d) > MAX_CLIP_SECONDS) {
      Error(place, "the clip lasts " + NumberText(static_cast<float>(ClipSeconds(d))) +
                       " s; a clip lasts at most " + NumberText(MAX_CLIP_SECONDS) + " s");
      ok = false;
    }
    if (ok) {
      out = std::move(d);
    }
    return ok;
  }

  bool File(const Json& json, std::vector<NamedClip>& out) {
    if (!json.is_object()) {
      Error("", "expected an object {\"clips\": {...}}, got " + Describe(json));
      return false;
    }
    bool ok = true;
    // Stray keys are reported without returning, so the clips beside them are still checked in the
    // same run.
    for (const auto& [key, value] : json.items()) {
      if (key != "clips") {
        Error(key, "unknown key (expected clips)");
        ok = false;
      }
    }
    const auto clips = json.find("clips");
    if (clips == json.end()) {
      Error("", "expected an object {\"clips\": {...}}; \"clips\" is missing");
      return false;
    }
    if (!clips->is_object()) {
      Error("clips", "expected an object of clip names and clips, got " + Describe(*clips));
      return false;
    }
    std::vector<NamedClip> read;
    for (const auto& [name, value] : clips->items()) {
      const std::string place = Join("clips", name);
      // A clip with a bad name is skipped whole, so problems inside it appear only once the name
      // is right.
      if (!IsDataName(name)) {
        Error(place, "a clip name may hold only letters, digits, '_' and '-'");
        ok = false;
        continue;
      }
      NamedClip clip{name, {}};
      if (Clip(value, place, clip.definition)) {
        read.push_back(std::move(clip));
      } else {
        ok = false;
      }
    }
    if (ok) {
      out.insert(out.end(), read.begin(), read.end());
    }
    return ok;
  }

 private:
  const std::string& file_;
  DataReport& report_;
};

}  // namespace

// Appends the file's clips to out only when the whole file is good; one bad clip holds back its
// neighbours too. The result of File is not needed, as the report already carries the errors.
DataReport ParseClipFile(std::string_view text, const std::string& file,
                         std::vector<NamedClip>& out) {
  DataReport report;
  const std::optional<Json> json = data::ParseJson(text, file, report);
  if (!json) {
    return report;
  }
  ClipReader(file, report).File(*json, out);
  return report;
}

// Length of one play with the delay included. Layers sound together, so the longest counts, each
// with its own delay: layers of 0.5 + 1.0 and 1.2 seconds under a clip delay of 0.25 give 1.75.
// Notes follow one another, so they add up: 0.25 and 0.5 seconds with repeat 4 give 3.
double ClipSeconds(const ClipDefinition& clip) {
  double seconds = 0.0;
  if (!clip.layers.empty()) {
    for (const ClipDefinition& layer : clip.layers) {
      seconds = std::max(seconds, ClipSeconds(layer));
    }
  } else if (clip.notes.empty()) {
    seconds = clip.duration;
  } else {
    for (const NoteDefinition& note : clip.notes) {
      seconds += note.duration;
    }
    // Count refuses a repeat below 1 in a file, but a definition filled in by code can hold one;
    // it is measured as a single pass.
    seconds *= std::max(clip.repeat, 1);
  }
  return clip.delay + seconds;
}

// Joins the clips of all sound files and then checks the set as a whole. The out list grows only
// if the report stayed empty of errors, so the caller gets the full set or nothing new. When
// checkedFiles is given it is set in either case, and it counts files that could not be read.
DataReport ReadClipFiles(const std::string& dataDir, std::vector<NamedClip>& out,
                         int* checkedFiles) {
  DataReport report;
  std::vector<NamedClip> read;
  std::map<std::string, std::string> fileOf;  // clip name -> the file defining it
  int count = 0;
  double seconds = 0.0;
  for (const std::string& path : ListDataFiles(dataDir + "/sounds", &report)) {
    ++count;
    DataFile file;
    if (!ReadDataFile(path, file, report)) {
      continue;
    }
    std::vector<NamedClip> clips;
    // A file with an error leaves this list empty, so its clips take no part in the duplicate,
    // length and count checks below.
    const DataReport fileReport = ParseClipFile(file.text, path, clips);
    report.Append(fileReport);
    for (NamedClip& clip : clips) {
      // emplace keeps an existing entry, so the first file to define a name owns it and is the one
      // named in the message. The duplicate adds nothing to the total length.
      const auto [it, fresh] = fileOf.emplace(clip.name, path);
      if (!fresh) {
        data::Report(report, path, Join("clips", clip.name),
                     "a clip of this name is already defined in " + it->second);
        continue;
      }
      seconds += ClipSeconds(clip.definition);
      read.push_back(std::move(clip));
    }
  }
  // Every clip is synthesised into memory at start: the whole set has a budget too.
  if (seconds > MAX_ALL_CLIPS_SECONDS) {
    report.Add(dataDir + "/sounds: the clips last " + std::to_string(static_cast<int>(seconds)) +
               " seconds together; at most " +
               std::to_string(static_cast<int>(MAX_ALL_CLIPS_SECONDS)) +
               " seconds of sound are made when the game starts");
  }
  if (read.size() > MAX_CLIPS) {
    report.Add(dataDir + "/sounds: " + std::to_string(read.size()) + " clips; at most " +
               std::to_string(MAX_CLIPS) + " are allowed");
  }
  if (checkedFiles) {
    *checkedFiles = count;
  }
  if (report.Ok()) {
    out.insert(out.end(), read.begin(), read.end());
  }
  return report;
}

namespace {

// Gathers string values at any depth. A range-for over a JSON object yields its values and not its
// keys, so a name that appears only as a key is not collected.
void CollectTexts(const Json& json, std::set<std::string>& out) {
  if (json.is_string()) {
    out.insert(json.get<std::string>());
  } else if (json.is_array() || json.is_object()) {
    for (const Json& item : json) {
      CollectTexts(item, out);
    }
  }
}

}  // namespace

// A clip counts as used when some string value in a scene or template equals its whole name,
// whichever field holds that string. A clip that only code plays is therefore reported too.
DataReport ReportUnplayedClips(const std::string& dataDir, const std::vector<NamedClip>& clips) {
  DataReport report;
  std::set<std::string> named;
  for (const char* folder : {"/scenes", "/templates"}) {
    for (const std::string& path : ListDataFiles(dataDir + folder)) {
      DataFile file;
      DataReport ignored;  // the scene checks report unreadable files themselves
      if (!ReadDataFile(path, file, ignored)) {
        continue;
      }
      if (const std::optional<Json> json = data::ParseJson(file.text, path, ignored)) {
        CollectTexts(*json, named);
      }
    }
  }
  for (const NamedClip& clip : clips) {
    if (!named.count(clip.name)) {
      report.Add(dataDir + "/sounds: the clip '" + clip.name +
                 "' is played by nothing: no scene or template names it");
    }
  }
  return report;
}

// Registers nothing if any file has a problem. The checks finish before the first RegisterClip
// because registering synthesises the samples when the backend plays them, and the length limits
// are there to bound that work.
DataReport LoadClips(AudioSystem& audio, const std::string& dataDir) {
  std::vector<NamedClip> clips;
  DataReport report = ReadClipFiles(dataDir, clips);
  if (!report.Ok()) {
    return report;
  }
  for (const NamedClip& clip : clips) {
    audio.RegisterClip(clip.name, clip.definition);
  }
  return report;
}

}  // namespace engine
