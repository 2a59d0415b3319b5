/*
 * Follows sound clips from JSON text to playback. The first tests give text straight to
 * ParseClipFile and check the values read or the exact messages. The LoadClipsTest cases write
 * files to a TempDir and go through ReadClipFiles and LoadClips into an AudioSystem whose silent
 * backend can be asked what it is playing. The last test reads the project's own sound files and
 * holds them to limits on length and loudness. Clips are taken over completely or not at all, and
 * several tests check that rule.
 */
#include "engine/audio/clip_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/scene/world.h"

namespace engine {
namespace {

// Owns a fresh folder for one test and deletes it with its contents at the end. If the folder
// can't be made, `path` is empty and the destructor leaves the disk alone.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X characters of the text it is given, so `pattern` holds the real
    // name after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "clips-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) {
      std::filesystem::remove_all(path, ec);
    }
  }
  // A copy would hold the same path, and the first of the two to go would delete the folder under
  // the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Makes the parent folders first, since an ofstream does not create them. The stream closes at
  // the end of its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path full = std::filesystem::path(path) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full.string();
  }

  std::string path;
};

// A failed parse is recorded but does not end the calling test. Callers therefore assert the
// number of clips before they index into the list.
std::vector<NamedClip> ParseOk(const std::string& text) {
  std::vector<NamedClip> clips;
  const DataReport report = ParseClipFile(text, "clips.json", clips);
  EXPECT_TRUE(report.Ok()) << report.Message();
  return clips;
}

TEST(ClipFiles, ReadsEveryFieldOfAToneClip) {
  const std::vector<NamedClip> clips = ParseOk(R"({"clips": {
    "Zap": {"waveform": "Square", "frequency": 880, "endFrequency": 110.5, "duration": 0.3,
            "volume": 0.4, "attack": 0.01, "decay": 0.02, "sustain": 0.5, "release": 0.1,
            "dutyCycle": 0.25, "noiseSeed": 4294967295},
    "Plain": {}}})");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].name, "Zap");
  const ClipDefinition& d = clips[0].definition;
  EXPECT_EQ(d.waveform, Waveform::Square);
  EXPECT_FLOAT_EQ(d.frequency, 880.0f);
  EXPECT_FLOAT_EQ(d.endFrequency, 110.5f);
  EXPECT_FLOAT_EQ(d.duration, 0.3f);
  EXPECT_FLOAT_EQ(d.volume, 0.4f);
  EXPECT_FLOAT_EQ(d.attack, 0.01f);
  EXPECT_FLOAT_EQ(d.decay, 0.02f);
  EXPECT_FLOAT_EQ(d.sustain, 0.5f);
  EXPECT_FLOAT_EQ(d.release, 0.1f);
  EXPECT_FLOAT_EQ(d.dutyCycle, 0.25f);
  // The largest 32-bit unsigned value. A float can't hold it and would round it to 4294967296, so
  // this also shows that the seed is not read through a float.
  EXPECT_EQ(d.noiseSeed, 4294967295u);
  EXPECT_TRUE(d.notes.empty());

  // Every key left out keeps the definition's default; no sweep unless endFrequency is given.
  const ClipDefinition defaults;
  const ClipDefinition& p = clips[1].definition;
  EXPECT_EQ(p.waveform, defaults.waveform);
  EXPECT_FLOAT_EQ(p.frequency, defaults.frequency);
  // A negative value stands for no sweep. Zero could not, because a file may give 0 as the end
  // frequency.
  EXPECT_LT(p.endFrequency, 0.0f);
  EXPECT_FLOAT_EQ(p.duration, defaults.duration);
  EXPECT_FLOAT_EQ(p.volume, defaults.volume);
  EXPECT_EQ(p.noiseSeed, defaults.noiseSeed);
}

TEST(ClipFiles, ReadsEveryWaveform) {
  const std::vector<NamedClip> clips = ParseOk(R"({"clips": {
    "A": {"waveform": "Sine"}, "B": {"waveform": "Square"}, "C": {"waveform": "Triangle"},
    "D": {"waveform": "Saw"}, "E": {"waveform": "Noise"}}})");
  ASSERT_EQ(clips.size(), 5u);
  // Listed in the order of the clips A to E, as the loop pairs the two by index.
  const Waveform expected[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw,
                               Waveform::Noise};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(clips[i].definition.waveform, expected[i]);
  }
}

TEST(ClipFiles, NotesTakeNamesRestsAndFrequencies) {
  const std::vector<NamedClip> clips = ParseOk(R"({"clips": {"Tune": {"notes": [
    ["A4", 0.5], ["C4", 0.25], ["C#4", 0.25], ["Bb3", 1], ["A0", 0.1], ["C8", 0.1],
    ["rest", 0.5], [523.25, 0.2], [0, 0.2]]}}})");
  ASSERT_EQ(clips.size(), 1u);
  const std::vector<NoteDefinition>& notes = clips[0].definition.notes;
  ASSERT_EQ(notes.size(), 9u);
  // Names follow equal temperament with A4 at 440 Hz, each semitone a factor of 2^(1/12). C4 lies
  // 9 semitones below A4: 440 * 2^(-9/12) = 261.63. A0 lies four octaves below: 440 / 16 = 27.5. A
  // rest and a plain 0 both become frequency 0, while other numbers are taken as Hz.
  const float hz[] = {440.0f,    261.6256f, 277.1826f, 233.0819f, 27.5f,
                      4186.009f, 0.0f,      523.25f,   0.0f};
  const float seconds[] = {0.5f, 0.25f, 0.25f, 1.0f, 0.1f, 0.1f, 0.5f, 0.2f, 0.2f};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_NEAR(notes[i].frequency, hz[i], 0.01f) << "note " << i;
    EXPECT_FLOAT_EQ(notes[i].duration, seconds[i]) << "note " << i;
  }
}

// One text that must be refused, with the complete message expected for it.
struct BrokenCase {
  const char* text;
  const char* message;
};
// GoogleTest finds this function by the type of its argument and uses it to show a parameter. A
// failed case is then listed with its JSON text.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.text;
}

// Has no state of its own; the type exists to tie the test body below to the list of cases.
class BrokenClipFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenClipFile, NamesTheFileThePlaceAndWhatWasExpected) {
  // The list starts with a clip in it, so the checks can tell a list left alone from one that was
  // cleared or added to.
  std::vector<NamedClip> clips = {{"Kept", {}}};
  const DataReport report = ParseClipFile(GetParam().text, "clips.json", clips);
  // The whole message is compared, so a second problem reported for the same text would fail the
  // case as well.
  EXPECT_EQ(report.Message(), GetParam().message);
  ASSERT_EQ(clips.size(), 1u) << "nothing is added on an error";
  EXPECT_EQ(clips[0].name, "Kept");
}

// Some cases break a rule only in sum: notes of 70 and 60 s make 130 s, a 1 s tune repeated 121
// times makes 121 s, and a delay of 100 s before 30 s of sound makes 130 s, each above the 120 s
// limit. The unfinished text has 19 characters, so its error is at column 20. A key written twice
// is still valid JSON grammar, so the reader has to notice it itself. The start frequency begins
// at 1 Hz, but an end frequency may be 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenClipFile,
    ::testing::Values(
        BrokenCase{R"({"clips": {"A": {}})",
                   "clips.json: not valid JSON: line 1, column 20: syntax error while parsing "
                   "object - unexpected end of input; expected '}'"},
        BrokenCase{R"([])", "clips.json: expected an object {\"clips\": {...}}, got a list"},
        BrokenCase{R"({})",
                   "clips.json: expected an object {\"clips\": {...}}; \"clips\" is missing"},
        BrokenCase{R"({"clips": {}, "sounds": 1})",
                   "clips.json: sounds: unknown key (expected clips)"},
        BrokenCase{R"({"clips": []})",
                   "clips.json: clips: expected an object of clip names and clips, got a list"},
        BrokenCase{R"({"clips": {"A": 3}})",
                   "clips.json: clips.A: expected a clip object {\"waveform\": ...}, got an int"},
        BrokenCase{R"({"clips": {"Big Shot": {}}})",
                   "clips.json: clips.Big Shot: a clip name may hold only letters, digits, '_' "
                   "and '-'"},
        BrokenCase{R"({"clips": {"A": {}, "A": {}}})",
                   "clips.json: clips.A: written twice; give each key once"},
        BrokenCase{R"({"clips": {"A": {"pitch": 440}}})",
                   "clips.json: clips.A.pitch: unknown key (expected waveform, frequency, "
                   "endFrequency, duration, volume, attack, decay, sustain, release, dutyCycle, "
                   "noiseSeed, notes, repeat, sweep, lowPass, highPass, delay, layers)"},
        BrokenCase{R"({"clips": {"A": {"waveform": "Sawtooth"}}})",
                   "clips.json: clips.A.waveform: unknown waveform 'Sawtooth' (expected one of "
                   "Sine, Square, Triangle, Saw, Noise)"},
        BrokenCase{R"({"clips": {"A": {"waveform": 2}}})",
                   "clips.json: clips.A.waveform: expected one of Sine, Square, Triangle, Saw, "
                   "Noise, got an int"},
        BrokenCase{R"({"clips": {"A": {"volume": "loud"}}})",
                   "clips.json: clips.A.volume: expected a volume 0..1, got a text"},
        BrokenCase{R"({"clips": {"A": {"volume": 1.5}}})",
                   "clips.json: clips.A.volume: expected a volume 0..1, got 1.5"},
        BrokenCase{R"({"clips": {"A": {"frequency": 0}}})",
                   "clips.json: clips.A.frequency: expected a frequency in Hz 1..20000, got 0"},
        BrokenCase{R"({"clips": {"A": {"endFrequency": 30000}}})",
                   "clips.json: clips.A.endFrequency: expected a frequency in Hz 0..20000, got "
                   "30000"},
        BrokenCase{R"({"clips": {"A": {"duration": 0}}})",
                   "clips.json: clips.A.duration: expected seconds above 0, at most 120, got 0"},
        BrokenCase{R"({"clips": {"A": {"attack": -0.1}}})",
                   "clips.json: clips.A.attack: expected seconds 0..120, got -0.1"},
        BrokenCase{R"({"clips": {"A": {"decay": true}}})",
                   "clips.json: clips.A.decay: expected seconds 0..120, got a bool"},
        BrokenCase{R"({"clips": {"A": {"sustain": 2}}})",
                   "clips.json: clips.A.sustain: expected a level 0..1, got 2"},
        BrokenCase{R"({"clips": {"A": {"release": 121}}})",
                   "clips.json: clips.A.release: expected seconds 0..120, got 121"},
        BrokenCase{R"({"clips": {"A": {"dutyCycle": 1}}})",
                   "clips.json: clips.A.dutyCycle: expected a fraction 0.01..0.99, got 1"},
        BrokenCase{R"({"clips": {"A": {"noiseSeed": -1}}})",
                   "clips.json: clips.A.noiseSeed: expected an int 0..4294967295, got -1"},
        BrokenCase{R"({"clips": {"A": {"noiseSeed": 4294967296}}})",
                   "clips.json: clips.A.noiseSeed: expected an int 0..4294967295, got "
                   "4294967296"},
        BrokenCase{R"({"clips": {"A": {"noiseSeed": 1.5}}})",
                   "clips.json: clips.A.noiseSeed: expected an int 0..4294967295, got a float"},
        BrokenCase{R"({"clips": {"A": {"notes": []}}})",
                   "clips.json: clips.A.notes: expected a list of one or more notes [pitch, "
                   "seconds], got an empty list"},
        BrokenCase{R"({"clips": {"A": {"notes": {"C4": 1}}}})",
                   "clips.json: clips.A.notes: expected a list of one or more notes [pitch, "
                   "seconds], got an object"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4"]]}}})",
                   "clips.json: clips.A.notes[0]: expected a note [pitch, seconds], got a list "
                   "of 1"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4", 1], ["H4", 0.5]]}}})",
                   "clips.json: clips.A.notes[1][0]: expected a note name such as \"C4\", "
                   "\"F#3\" or \"Bb4\", \"rest\", or a frequency in Hz 0..20000, got 'H4'"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C9", 1]]}}})",
                   "clips.json: clips.A.notes[0][0]: expected a note name such as \"C4\", "
                   "\"F#3\" or \"Bb4\", \"rest\", or a frequency in Hz 0..20000, got 'C9'"},
        BrokenCase{R"({"clips": {"A": {"notes": [[-5, 1]]}}})",
                   "clips.json: clips.A.notes[0][0]: expected a frequency in Hz 0..20000, got "
                   "-5"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4", 0]]}}})",
                   "clips.json: clips.A.notes[0][1]: expected seconds above 0, at most 120, got "
                   "0"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4", 70], ["D4", 60]]}}})",
                   "clips.json: clips.A: the clip lasts 130 s; a clip lasts at most 120 s"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4", 1]], "repeat": 121}}})",
                   "clips.json: clips.A: the clip lasts 121 s; a clip lasts at most 120 s"},
        BrokenCase{R"({"clips": {"A": {"notes": [["C4", 1]], "repeat": 0}}})",
                   "clips.json: clips.A.repeat: expected an int 1..1000, got 0"},
        BrokenCase{R"({"clips": {"A": {"repeat": 2}}})",
                   "clips.json: clips.A.repeat: only notes repeat; this clip has none"},
        BrokenCase{R"({"clips": {"A": {"layers": []}}})",
                   "clips.json: clips.A.layers: expected a list of 1..16 clips, got a list of 0"},
        BrokenCase{R"({"clips": {"A": {"layers": [{"layers": [{}]}]}}})",
                   "clips.json: clips.A.layers[0].layers: a layer has no layers of its own"},
        BrokenCase{R"({"clips": {"A": {"waveform": "Saw", "layers": [{}]}}})",
                   "clips.json: clips.A.waveform: a clip with layers takes its sound from them; "
                   "only volume and delay may stand beside them"},
        BrokenCase{
            R"({"clips": {"A": {"layers": [{"delay": 100, "duration": 30}]}}})",
            "clips.json: clips.A.layers[0]: the clip lasts 130 s; a clip lasts at most 120 s"},
        BrokenCase{R"({"clips": {"A": {"duration": 1, "notes": [["C4", 1]]}}})",
                   "clips.json: clips.A.duration: a clip with notes takes its pitches and "
                   "lengths from the notes; leave this key out"}));

// Reading goes on after a problem, both inside a clip and on to the next one. In C the bad note is
// reported before the misplaced frequency because the notes are written first.
TEST(ClipFiles, ReportsEveryProblemOfAFileInReadingOrder) {
  std::vector<NamedClip> clips;
  const DataReport report = ParseClipFile(R"({"clips": {
      "A": {"volume": 2, "sustain": -1},
      "B": {"frequency": 440},
      "C": {"notes": [["C4", 1], ["X", 1]], "frequency": 440}}})",
                                          "sounds/clips.json", clips);
  EXPECT_EQ(report.Message(),
            "sounds/clips.json: clips.A.volume: expected a volume 0..1, got 2\n"
            "sounds/clips.json: clips.A.sustain: expected a level 0..1, got -1\n"
            "sounds/clips.json: clips.C.notes[1][0]: expected a note name such as \"C4\", "
            "\"F#3\" or \"Bb4\", \"rest\", or a frequency in Hz 0..20000, got 'X'\n"
            "sounds/clips.json: clips.C.frequency: a clip with notes takes its pitches and "
            "lengths from the notes; leave this key out");
  EXPECT_TRUE(clips.empty()) << "the good clip B is not taken from a broken file";
}

// Gives each test an empty data folder and a world with an audio system on a silent backend. The
// world owns the system; `audio` and `backend` just look into it and are valid as long as the
// world lives.
class LoadClipsTest : public ::testing::Test {
 protected:
  LoadClipsTest() {
    auto owned = std::make_unique<SilentAudioBackend>();
    // The plain pointer has to be taken before the move, which leaves `owned` null.
    backend = owned.get();
    audio = world.AddSystem<AudioSystem>(std::move(owned));
  }

  // Members are destroyed in reverse order, so the world and its audio system go before the folder
  // they loaded from.
  TempDir dir;
  World world;
  SilentAudioBackend* backend = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(LoadClipsTest, RegistersTheClipsOfEveryFile) {
  // The later name is written first, so the order checked below can't come from the order of
  // creation. The text file in the same folder must be passed over and not counted.
  dir.Write("sounds/b.json", R"({"clips": {"Tune": {"notes": [["C4", 0.5], ["rest", 0.5]]}}})");
  dir.Write("sounds/a.json", R"({"clips": {"Shot": {"duration": 0.1}, "Hit": {}}})");
  dir.Write("sounds/readme.txt", "not a clip file");
  std::vector<NamedClip> read;
  int files = 0;
  EXPECT_TRUE(ReadClipFiles(dir.path, read, &files).Ok());
  EXPECT_EQ(files, 2);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].name, "Shot") << "files in name order, clips in file order";
  EXPECT_EQ(read[2].name, "Tune");

  const DataReport report = LoadClips(*audio, dir.path);
  ASSERT_TRUE(report.Ok()) << report.Message();
  ASSERT_TRUE(audio->FindClip("Shot"));
  EXPECT_NEAR(audio->FindClip("Shot")->LengthSeconds(), 0.1f, 1e-4f);
  ASSERT_TRUE(audio->FindClip("Tune"));
  // The rest counts towards the length: 0.5 s of C4 and 0.5 s of silence.
  EXPECT_NEAR(audio->FindClip("Tune")->LengthSeconds(), 1.0f, 1e-4f);
  EXPECT_TRUE(audio->FindClip("Hit"));
}

TEST_F(LoadClipsTest, RegistersNothingWhenAnyFileIsBroken) {
  // The good file comes first in name order. Shot would be registered already if clips were added
  // file by file, so the files have to be read and checked before the first one is registered.
  dir.Write("sounds/a.json", R"({"clips": {"Shot": {}}})");
  const std::string broken = dir.Write("sounds/b.json", R"({"clips": {"Hit": {"volume": -1}}})");
  const DataReport report = LoadClips(*audio, dir.path);
  EXPECT_EQ(report.Message(), broken + ": clips.Hit.volume: expected a volume 0..1, got -1");
  EXPECT_FALSE(audio->FindClip("Shot"));
}

TEST_F(LoadClipsTest, AClipNameIsDefinedOnceAcrossFiles) {
  // Both paths are kept because the message names the file with the repeated clip and the file
  // that had it first.
  const std::string first = dir.Write("sounds/a.json", R"({"clips": {"Shot": {}}})");
  const std::string second = dir.Write("sounds/b.json", R"({"clips": {"Shot": {}, "Hit": {}}})");
  const DataReport report = LoadClips(*audio, dir.path);
  EXPECT_EQ(report.Message(),
            second + ": clips.Shot: a clip of this name is already defined in " + first);
  EXPECT_FALSE(audio->FindClip("Shot"));
  // Hit has a name of its own but is left out too, since one problem stops the whole load.
  EXPECT_FALSE(audio->FindClip("Hit"));
}

TEST_F(LoadClipsTest, ADataFolderWithoutSoundsHasNoClips) {
  std::vector<NamedClip> read;
  // Starts at -1 so that the 0 below must have been written by the call. A missing sounds folder
  // is an empty result, not an error.
  int files = -1;
  EXPECT_TRUE(ReadClipFiles(dir.path, read, &files).Ok());
  EXPECT_EQ(files, 0);
  EXPECT_TRUE(read.empty());
}

TEST_F(LoadClipsTest, ALoadedClipPlaysThroughAnAudioSource) {
  dir.Write("sounds/clips.json", R"({"clips": {
      "Shot": {"waveform": "Square", "duration": 0.1, "volume": 0.3},
      "Tune": {"waveform": "Triangle", "notes": [["C4", 0.5], ["E4", 0.5]]}}})");
  ASSERT_TRUE(LoadClips(*audio, dir.path).Ok());

  Entity* gun = world.CreateEntity("gun");
  auto* shot = gun->AddComponent<AudioSource>();
  shot->clip = "Shot";
  Entity* radio = world.CreateEntity("radio");
  // The entity is switched off before its source is added, so nothing can start before the fields
  // are set. Activating it later is what sets off playOnActivate.
  radio->SetActive(false);
  auto* tune = radio->AddComponent<AudioSource>();
  tune->clip = "Tune";
  tune->music = true;
  tune->loop = true;
  tune->playOnActivate = true;
  tune->volume = 0.5f;
  world.Step(1.0f / 60.0f);

  radio->SetActive(true);
  // No step runs between activation and this check, so playback has to begin within SetActive
  // itself.
  EXPECT_TRUE(tune->IsPlaying());
  // Music has a channel of its own. The backend's state shows that clip, loop flag and volume came
  // through from the component.
  const SilentAudioBackend::Channel& music = backend->ChannelState(AUDIO_MUSIC_CHANNEL);
  ASSERT_TRUE(music.clip);
  EXPECT_EQ(music.clip->Name(), "Tune");
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);

  shot->Play();
  // The channel is looked up by the id of the source. The two asserts keep a missing channel or
  // one outside the effect range from being used as an index below.
  const int channel = audio->Channels().ChannelOf(shot->ObjectId());
  ASSERT_GE(channel, 0);
  ASSERT_LT(channel, AUDIO_EFFECT_CHANNELS);
  EXPECT_EQ(backend->ChannelState(channel).clip->Name(), "Shot");
  // 180 steps of 1/60 s make 3 s. The shot ends after about 6 of them, while the tune has to start
  // over to be heard at the end.
  for (int i = 0; i < 180; ++i) {
    world.Step(1.0f / 60.0f);
  }
  EXPECT_FALSE(shot->IsPlaying()) << "a 0.1 s shot is over after 3 s";
  EXPECT_TRUE(tune->IsPlaying()) << "the 1 s tune loops";
}

TEST(ProjectClips, EffectsAreShortWithRoomToOverlapAndEachPieceRunsAMinute) {
  // The environment variable lets the test run on another data folder; without it the path built
  // into the test is used.
  const char* env = std::getenv("SCRAPLINE_DATA_DIR");
  const std::string dataDir = env ? env : SCRAPLINE_SOURCE_DATA_DIR;
  std::vector<NamedClip> clips;
  const DataReport report = ReadClipFiles(dataDir, clips);
  ASSERT_TRUE(report.Ok()) << report.Message();
  // The names of the music pieces. A clip with another name is judged as an effect.
  const std::set<std::string> pieces = {"MainTheme", "BattleTheme", "BossTheme", "TimeTheme"};
  int piecesFound = 0;
  for (const NamedClip& clip : clips) {
    // Worked out from the definition, so the long pieces are measured without making their
    // samples.
    const double seconds = ClipSeconds(clip.definition);
    if (pieces.count(clip.name)) {
      ++piecesFound;
      EXPECT_GE(seconds, 60.0) << clip.name << " runs a minute before it repeats";
      continue;
    }
    EXPECT_GT(seconds, 0.0) << clip.name;
    EXPECT_LE(seconds, 2.0) << clip.name << " is an effect: short";
    // The greatest distance from zero on either side, so a wave that swings further down than up
    // is caught too. Samples are widened to int, where even -32768 has a positive counterpart.
    int peak = 0;
    for (std::int16_t v : Synthesize(clip.definition)) {
      peak = std::max(peak, std::abs(int{v}));
    }
    // About 85 percent of 32767, the highest 16-bit sample.
    EXPECT_LE(peak, 27850) << clip.name << " leaves room for the sounds it overlaps";
  }
  // Without this count, a piece missing from the files would go unnoticed, because the loop checks
  // just the clips it finds.
  EXPECT_EQ(piecesFound, 4);
}

}  // namespace
}  // namespace engine
