#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/store/store_value.h"

namespace app {

/// What every simulated battle starts from: the profile's stored values, the data folder and
/// the longest battle in game seconds.
struct SimulationSetup {
  std::map<std::string, engine::StoreValue, std::less<>> profile;
  std::string dataDir;
  double seconds = 60.0;
};

/// One cleared stage. Time, coins and gems count from the start of the battle.
struct StageRow {
  uint64_t seed = 0;
  int32_t stage = 0;  ///< the stage that was cleared
  double seconds = 0.0;
  int64_t coins = 0;
  int64_t gems = 0;
  int32_t turretsBroken = 0;  ///< turrets broken at that moment
};

/// One battle from its start to its loss or to the time limit.
struct SeedResult {
  uint64_t seed = 0;
  std::vector<StageRow> rows;
  int32_t stageReached = 0;  ///< the stage being fought when the battle ended
  double seconds = 0.0;      ///< game seconds the battle lasted
  int64_t coins = 0;
  int64_t gems = 0;
  bool lost = false;  ///< every turret broke before the time limit
  std::string error;  ///< set when the battle could not be run
};

/// Game time of one simulated frame, as in every headless run.
inline constexpr double SIMULATION_FRAME = 1.0 / 60.0;

/// Runs one normal battle headless in this process, on an in-memory copy of the profile, with
/// the world's random numbers seeded by `seed`. The same setup and seed give the same result.
SeedResult SimulateBattle(const SimulationSetup& setup, uint64_t seed);

}  // namespace app
