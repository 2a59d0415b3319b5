#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/simulate/simulation_report.h"
#include "engine/store/store_value.h"

namespace app {

/// What the shards of one simulation share; shards that differ in it do not merge.
struct ShardHeader {
  bool variants = false;
  double seconds = 0.0;
  uint64_t profile = 0;  ///< ProfileFingerprint of the profile the battles started from
  std::size_t variantCount = 1;
};

/// A fingerprint of a profile's stored values, equal for equal profiles.
uint64_t ProfileFingerprint(const std::map<std::string, engine::StoreValue, std::less<>>& profile);

/// The lines a run over a seed range adds to its output, each starting "#! ": the header, the
/// label of each variant it ran and every battle's result at full precision.
std::string ShardLines(const ShardHeader& header, const SimulationRun& run);

/// One shard read back from a simulate output: its "#! " lines (all others are skipped).
struct Shard {
  std::string file;  ///< where it was read, for messages
  ShardHeader header;
  SimulationRun run;
};

/// Reads the shard lines of `text`; false with a message when there are none or one is damaged.
bool ReadShard(const std::string& text, Shard& shard, std::string& error);

/// Joins shards into the run one simulation over all their seeds gives: every variant's
/// battles in seed order. Refuses shards of different simulations, a battle in two shards, a
/// variant missing and seeds missing from the range the shards cover.
bool MergeShards(const std::vector<Shard>& shards, SimulationRun& merged, std::string& error);

}  // namespace app
