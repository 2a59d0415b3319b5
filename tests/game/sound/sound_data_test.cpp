// The game's own sound data: every clip a component names exists, every event of the sound
// manager has a sound and every screen its own music. (The mixer's limiter, not the clips'
// levels, keeps a busy battle from clipping.)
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
    if (type == "AudioSource" && c.value("music", false) && !c.value("clip", "").empty()) {
      use.music.insert(c.value("clip", ""));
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

TEST(SoundData, EveryNamedClipExistsEveryEventSoundsAndEveryScreenHasItsMusic) {
  std::vector<engine::NamedClip> clips;
  const engine::DataReport report = engine::ReadClipFiles(DataDir(), clips);
  ASSERT_TRUE(report.Ok()) << report.Message();
  std::set<std::string> defined;
  for (const auto& clip : clips) {
    defined.insert(clip.name);
  }
  const SoundUse use = CollectSoundUse(DataDir());
  ASSERT_FALSE(use.shots.empty());
  ASSERT_FALSE(use.music.empty());
  for (const std::string& name : use.named) {
    EXPECT_TRUE(defined.count(name)) << "no clip " << name;
  }

  const Json scene = ReadJson(DataDir() + "/scenes/MainScene.json");
  Json found;
  for (const Json& object : scene["objects"]) {
    ForEachComponent(object, [&found](const Json& c) {
      if (c.value("type", "") == "SoundManager") {
        found = c;  // a copy: the visited components are temporaries
      }
    });
  }
  ASSERT_TRUE(found.is_object());
  const Json* manager = &found;
  for (const char* cue :
       {"clickSounds", "refusedSounds", "coinSounds", "gemSounds", "hitSounds", "killSounds",
        "levelUpSounds", "relicSounds", "bossArrivalSounds", "bossDefeatSounds", "timeFinishSounds",
        "battleWonSounds", "battleLostSounds"}) {
    ASSERT_TRUE(manager->contains(cue)) << cue;
    EXPECT_FALSE((*manager)[cue].empty()) << cue << " is silent";
    for (const Json& clip : (*manager)[cue]) {
      EXPECT_TRUE(defined.count(clip.get<std::string>())) << cue << ": no clip " << clip;
    }
  }
  std::set<std::string> music;
  for (const char* screen :
       {"mainMusic", "normalBattleMusic", "bossBattleMusic", "timeBattleMusic"}) {
    const std::string clip = manager->value(screen, "");
    EXPECT_TRUE(defined.count(clip)) << screen << ": no clip '" << clip << "'";
    music.insert(clip);
  }
  EXPECT_EQ(music.size(), 4u) << "each screen its own piece";
}

}  // namespace
}  // namespace game
