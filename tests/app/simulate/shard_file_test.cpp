/*
 * Checks that a simulation split into shards can be put together again without loss. Whole builds
 * a complete run, ShardOf cuts a range of seeds out of it, prints it with ShardLines and reads it
 * back with ReadShard, and MergeShards joins the pieces. The tests compare the merged run with the
 * whole one, then feed in sets that do not fit together and texts that are damaged.
 */
#include "app/simulate/shard_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Most numbers depend on the seed or the time, so a battle that lands in the wrong place after a
// merge shows up. Thirds and 0.7 give times that a short decimal print would round.
app::SeedResult Battle(uint64_t seed, double seconds, bool lost) {
  app::SeedResult r;
  r.seed = seed;
  r.rows.push_back({seed, 1, seconds / 3.0, 17, 1, 0});
  r.rows.push_back({seed, 2, seconds * 0.7, 120 + static_cast<int64_t>(seed), 2, 1});
  r.stageReached = 3;
  r.seconds = seconds;
  r.coins = 300 + static_cast<int64_t>(seed);
  r.gems = 4;
  r.lost = lost;
  return r;
}

// Two variants over seeds 1..7, with times whose decimals go on for ever.
app::SimulationRun Whole() {
  app::SimulationRun run;
  run.variants = true;
  for (std::size_t v = 1; v <= 2; ++v) {
    app::VariantRun variant{v, "health=" + std::to_string(v * 10), {}};
    for (uint64_t seed = 1; seed <= 7; ++seed) {
      // Odd seeds are lost, as seed % 2 turns into the bool. Seed 1 of variant 1 lasts 10 / 3 * 2
      // = 6.666... seconds.
      variant.results.push_back(Battle(seed, 10.0 / 3.0 * static_cast<double>(seed + v), seed % 2));
    }
    run.runs.push_back(variant);
  }
  // Variant 2, seed 4. The line break matters because the shard format holds one record per line.
  run.runs[1].results[3].error = "the battle's process ended without a result\nat all";
  return run;
}

app::ShardHeader Header() {
  app::ShardHeader h;
  h.variants = true;
  // As a double this is 0.30000000000000004, not 0.3, so a header that loses digits on the way
  // would differ.
  h.seconds = 0.1 * 3;
  h.profile = 0x0123456789abcdefULL;
  h.variantCount = 2;
  return h;
}

// The shard of variant `v`'s seeds first..last, as a seed-range run would print it.
app::Shard ShardOf(const app::SimulationRun& whole, std::size_t v, uint64_t first, uint64_t last,
                   const std::string& name, app::ShardHeader header = Header()) {
  app::SimulationRun part;
  part.variants = whole.variants;
  app::VariantRun variant = whole.runs[v - 1];
  // Variants and seeds count from 1 and `last` is included: seeds 4 to 7 are the indexes 3 to 6,
  // and the end iterator stands at 7.
  variant.results.assign(whole.runs[v - 1].results.begin() + static_cast<long>(first - 1),
                         whole.runs[v - 1].results.begin() + static_cast<long>(last));
  part.runs.push_back(variant);
  // The two lines in front stand for the ordinary output around the shard lines; the reader has to
  // pass over them.
  const std::string text = "seed,stage\n# a summary line\n" + app::ShardLines(header, part);
  app::Shard shard;
  shard.file = name;
  std::string error;
  EXPECT_TRUE(app::ReadShard(text, shard, error)) << error;
  return shard;
}

TEST(ShardMerge, ShardsInAnyOrderMergeIntoTheWholeRunToTheLastDigit) {
  const app::SimulationRun whole = Whole();
  const std::vector<app::Shard> shards = {
      ShardOf(whole, 2, 4, 7, "d"), ShardOf(whole, 1, 1, 3, "a"), ShardOf(whole, 2, 1, 3, "c"),
      ShardOf(whole, 1, 4, 7, "b")};
  app::SimulationRun merged;
  std::string error;
  ASSERT_TRUE(app::MergeShards(shards, merged, error)) << error;
  // The tables already agree while the error texts still differ; the summaries are compared after
  // the original error is put back.
  EXPECT_EQ(app::RunCsv(merged), app::RunCsv(whole));
  // The error's line break became a space on the way; all else is as it was.
  EXPECT_EQ(merged.runs[1].results[3].error, "the battle's process ended without a result at all");
  merged.runs[1].results[3].error = whole.runs[1].results[3].error;
  EXPECT_EQ(app::RunSummary(merged), app::RunSummary(whole));
  for (std::size_t v = 0; v < 2; ++v) {
    for (std::size_t i = 0; i < 7; ++i) {
      const app::SeedResult& a = merged.runs[v].results[i];
      const app::SeedResult& b = whole.runs[v].results[i];
      // Exact equality of doubles is meant here. The shard lines write times as hexadecimal floats
      // such as 0x1p+0, which can carry each bit of a double.
      EXPECT_EQ(a.seconds, b.seconds);
      EXPECT_EQ(a.rows[0].seconds, b.rows[0].seconds);
      EXPECT_EQ(a.lost, b.lost);
    }
  }
}

TEST(ShardMerge, RefusesShardsThatDoNotMakeOneRun) {
  const app::SimulationRun whole = Whole();
  app::ShardHeader longer = Header();
  longer.seconds = 0.4;
  app::SimulationRun renamed = whole;
  renamed.runs[1].label = "health=99";
  struct Case {
    std::vector<app::Shard> shards;
    std::string message;
  };
  // In order: a seed held twice, a gap at seed 4, variants of unequal range, a variant the header
  // promises but no shard holds, a different battle length, a variant with two labels, and no
  // shards. In the third case each variant is unbroken in itself, so the ranges have to be
  // compared across variants.
  const Case cases[] = {
      {{ShardOf(whole, 1, 1, 7, "a"), ShardOf(whole, 1, 7, 7, "b"), ShardOf(whole, 2, 1, 7, "c")},
       "variant 1 seed 7 is in both a and b"},
      {{ShardOf(whole, 1, 1, 3, "a"), ShardOf(whole, 1, 5, 7, "b"), ShardOf(whole, 2, 1, 7, "c")},
       "the shards hold seeds 1 to 7 of variant 1 but 6 seeds from 1 to 7 of variant 1; a shard "
       "is missing"},
      {{ShardOf(whole, 1, 1, 7, "a"), ShardOf(whole, 2, 1, 6, "c")},
       "the shards hold seeds 1 to 7 of variant 1 but 6 seeds from 1 to 6 of variant 2; a shard "
       "is missing"},
      {{ShardOf(whole, 1, 1, 7, "a")}, "no shard holds the battles of variant 2 of 2"},
      {{ShardOf(whole, 1, 1, 7, "a"), ShardOf(whole, 2, 1, 7, "c", longer)},
       "c is of another simulation than a (its battle length, profile or variants differ)"},
      {{ShardOf(whole, 1, 1, 7, "a"), ShardOf(whole, 2, 1, 3, "c"), ShardOf(renamed, 2, 4, 7, "d")},
       "d: variant 2 is 'health=99' there but 'health=20' in c"},
      {{}, "merge needs shard files"},
  };
  for (const Case& c : cases) {
    app::SimulationRun merged;
    std::string error;
    EXPECT_FALSE(app::MergeShards(c.shards, merged, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(ShardMerge, ADamagedOrForeignFileIsNamedWithItsLine) {
  const std::string good = app::ShardLines(Header(), Whole());
  struct Case {
    std::string text;
    std::string message;
  };
  // Doubling the good text puts the second header on the line after its last line break, hence the
  // count plus one. A variant numbered 2 is refused where the header announces one. The cut-off
  // battle is named by variant and seed instead of by line.
  const Case cases[] = {
      {"seed,stage\n1,1\n", "f: no shard lines; it is not the output of simulate --seed-range"},
      {good + good, "f: line " + std::to_string(std::count(good.begin(), good.end(), '\n') + 1) +
                        ": a second shard header"},
      {"#! variant 1 x\n", "f: line 1: shard lines before the shard header"},
      {"#! shard plain seconds=zzz profile=1 variants=1\n", "f: line 1: a damaged shard header"},
      {"#! shard plain seconds=0x1p+0 profile=1 variants=1\n#! variant 2 x\n",
       "f: line 2: a damaged variant line"},
      {"#! shard plain seconds=0x1p+0 profile=1 variants=1\n#! variant 1 x\n#! battle 1 1 row 1\n",
       "f: the result of variant 1 seed 1 is damaged"},
      {"#! shard plain seconds=0x1p+0 profile=1 variants=1\n#! battle 1 1 end 1 0x1p+0 0 0 0\n",
       "f: line 2: a damaged shard line"},
  };
  for (const Case& c : cases) {
    app::Shard shard;
    shard.file = "f";
    std::string error;
    EXPECT_FALSE(app::ReadShard(c.text, shard, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
