// The game's own sound data: every clip a weapon or the music plays exists, and the loudest
// moment the mixer can meet (20 overlapping effects over the music, all volumes at 1) stays
// within full scale, so a busy battle never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_files.h"
#include "engine/audio/synthesizer.h"

namespace game {
namespace {

using Json = nlohmann::json;

std::string DataDir() {
  const char* env = std::getenv("SCRAPLINE_DATA_DIR");
  return env ? env : SCRAPLINE_SOURCE_DATA_DIR;
}

Json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

/// Calls `visit` with every component of every object in the tree.
void ForEachComponent(const Json& object, const std::function<void(const Json&)>& visit) {
  for (const Json& c : object.value("components", Json::array())) {
    visit(c);
  }
  for (const Json& child : object.value("children", Json::array())) {
    ForEachComponent(child, visit);
  }
}

struct SoundUse {
  std::set<std::string> shots;  ///< clips the weapons play on each shot
  std::set<std::string> music;  ///< clips of music sources
  std::set<std::string> named;  ///< every clip a component names
};

SoundUse CollectSoundUse(const std::string& dataDir) {
  SoundUse use;
  auto visit = [&use](const Json& c) {
    const std::string type = c.value("type", "");
    for (const char* field : {"soundEffect", "brokeSoundEffect", "turretSpawn", "spawn", "clip"}) {
      if (c.contains(field) && c[field].is_string() && !c[field].get<std::string>().empty()) {
        const std::string clip = c[field];
        // A creator's or turret's `spawn` may be an object path rather than a clip.
        if (clip.find('/') == std::string::npos && clip != ".") {
          use.named.insert(clip);
        }
      }
    }
    if ((type == "TurretWeapon" || type == "TurretWeaponLaser") && c.contains("soundEffect")) {
      use.shots.insert(c["soundEffect"].get<std::string>());
    }
    if (type == "AudioSource" && c.value("music", false)) {
      use.music.insert(c["clip"]);
    }
  };
  for (const char* folder : {"templates", "scenes"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/" + folder)) {
      const Json file = ReadJson(entry.path());
      if (file.contains("objects")) {
        for (const Json& object : file["objects"]) {
          ForEachComponent(object, visit);
        }
      } else {
        ForEachComponent(file, visit);
      }
    }
  }
  return use;
}

float Peak(const engine::ClipDefinition& definition) {
  int peak = 0;
  for (std::int16_t s : engine::Synthesize(definition)) {
    peak = std::max(peak, std::abs(int{s}));
  }
  return static_cast<float>(peak) / 32767.0f;
}

TEST(SoundData, TwentyOverlappingEffectsOverTheMusicStayWithinFullScale) {
  std::vector<engine::NamedClip> clips;
  const engine::DataReport report = engine::ReadClipFiles(DataDir(), clips);
  ASSERT_TRUE(report.Ok()) << report.Message();
  std::map<std::string, float> peaks;
  for (const auto& clip : clips) {
    peaks[clip.name] = Peak(clip.definition);
  }

  const SoundUse use = CollectSoundUse(DataDir());
  ASSERT_FALSE(use.shots.empty());
  ASSERT_FALSE(use.music.empty());
  for (const std::string& name : use.named) {
    EXPECT_TRUE(peaks.count(name)) << "no clip " << name;
  }

  float loudestShot = 0.0f, loudestMusic = 0.0f, loudestEffect = 0.0f;
  std::string effectName;
  for (const auto& [name, peak] : peaks) {
    if (use.music.count(name)) {
      loudestMusic = std::max(loudestMusic, peak);
      continue;
    }
    if (use.shots.count(name)) {
      loudestShot = std::max(loudestShot, peak);
    }
    if (peak > loudestEffect) {
      loudestEffect = peak;
      effectName = name;
    }
  }
  EXPECT_LE(20.0f * loudestShot + loudestMusic, 1.0f) << "20 shots in phase over the music";
  EXPECT_LE(loudestEffect + 19.0f * loudestShot + loudestMusic, 1.0f)
      << effectName << " among 19 shots over the music";
  EXPECT_GT(loudestShot, 0.02f) << "a shot is still heard";
}

}  // namespace
}  // namespace game
