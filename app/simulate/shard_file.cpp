/*
 * Writes part of a simulation as marked text lines, reads such text back and merges several parts
 * into one run. ShardLines puts a header first, then the variants, then the battles; ReadShard
 * depends on that order because it checks each line against what came before. MergeShards takes
 * the shards read and accepts them only if their headers agree and together they hold one unbroken
 * seed range, the same for each variant. The result text inside the battle lines is that of
 * SerializeResult and ParseResult.
 */
#include "app/simulate/shard_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "app/simulate/seed_runner.h"

namespace app {
namespace {

// Lines without this mark are skipped on reading, so shard lines can stand among other output.
constexpr std::string_view MARK = "#! ";

// FNV-1a, byte by byte.
void Mix(uint64_t& hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  }
}

std::string HeaderLine(const ShardHeader& h) {
  char text[160];
  // The seconds are written in hexadecimal so that they read back exactly; SameHeader compares
  // them with ==.
  std::snprintf(text, sizeof text, "#! shard %s seconds=%a profile=%016" PRIx64 " variants=%zu\n",
                h.variants ? "variants" : "plain", h.seconds, h.profile, h.variantCount);
  return text;
}

bool ParseHeader(const std::string& line, ShardHeader& h) {
  char kind[16] = {};
  char seconds[64] = {};
  uint64_t profile = 0;
  std::size_t count = 0;
  int used = 0;
  // The widths leave room for the closing zero in both buffers. "%n" does not count towards the 4
  // fields; it stores how many characters were read, and comparing that with the line's size
  // refuses trailing text.
  if (std::sscanf(line.c_str(), "#! shard %15s seconds=%63s profile=%" SCNx64 " variants=%zu%n",
                  kind, seconds, &profile, &count, &used) != 4 ||
      static_cast<std::size_t>(used) != line.size()) {
    return false;
  }
  if (std::strcmp(kind, "plain") != 0 && std::strcmp(kind, "variants") != 0) {
    return false;
  }
  char* end = nullptr;
  h.seconds = std::strtod(seconds, &end);
  h.variants = std::strcmp(kind, "variants") == 0;
  h.profile = profile;
  h.variantCount = count;
  // strtod must have used the whole word, so "60x" is refused. A header must also announce at
  // least one variant.
  return *end == '\0' && count >= 1;
}

bool SameHeader(const ShardHeader& a, const ShardHeader& b) {
  return a.variants == b.variants && a.seconds == b.seconds && a.profile == b.profile &&
         a.variantCount == b.variantCount;
}

// "2 17 rest" -> variant 2, seed 17 and the rest of the line.
bool ParseBattleLine(const std::string& line, std::size_t& variant, uint64_t& seed,
                     std::string& rest) {
  std::istringstream words(line);
  // Takes exactly one space after the seed, so the rest of the line is kept as it was written.
  if (!(words >> variant >> seed) || words.get() != ' ') {
    return false;
  }
  std::getline(words, rest);
  return true;
}

}  // namespace

uint64_t ProfileFingerprint(const std::map<std::string, engine::StoreValue, std::less<>>& profile) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto& [key, value] : profile) {
    // The map is walked in key order, so equal profiles hash alike however they were filled. The
    // closing zero is hashed too, which marks where a text ends: "ab" then "c" differs from "a"
    // then "bc".
    Mix(hash, key.data(), key.size() + 1);
    const auto kind = static_cast<unsigned char>(value.index());
    // The type is hashed before the value, so an integer and a float with the same bytes differ.
    // Reordering the alternatives of StoreValue would therefore change the fingerprints.
    Mix(hash, &kind, 1);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      Mix(hash, i, sizeof *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      Mix(hash, f, sizeof *f);
    } else {
      const std::string& text = std::get<std::string>(value);
      Mix(hash, text.data(), text.size() + 1);
    }
  }
  return hash;
}

std::string ShardLines(const ShardHeader& header, const SimulationRun& run) {
  std::string out = HeaderLine(header);
  for (const VariantRun& v : run.runs) {
    out += std::string(MARK) + "variant " + std::to_string(v.number) + " " + v.label + "\n";
  }
  for (const VariantRun& v : run.runs) {
    for (const SeedResult& r : v.results) {
      std::istringstream lines(SerializeResult(r));
      for (std::string line; std::getline(lines, line);) {
        // Each line of a result carries its variant and seed, as in "#! battle 2 17 end ...", so
        // ReadShard can regroup them even when battles are interleaved.
        out += std::string(MARK) + "battle " + std::to_string(v.number) + " " +
               std::to_string(r.seed) + " " + line + "\n";
      }
    }
  }
  return out;
}

// Kept whole: one case per shard line kind, each with its error naming the line.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ReadShard(const std::string& text, Shard& shard, std::string& error) {
  std::istringstream in(text);
  bool haveHeader = false;
  // Both maps are ordered, so the runs come out by variant number and their results by seed,
  // whatever the order of the lines.
  std::map<std::size_t, VariantRun> variants;
  // Each battle's lines, gathered in the order they come.
  std::map<std::pair<std::size_t, uint64_t>, std::string> battles;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.compare(0, MARK.size(), MARK) != 0) {
      continue;
    }
    // shard.file must be set by the caller; it is used in the messages here and in MergeShards.
    const std::string where = shard.file + ": line " + std::to_string(lineNumber);
    if (line.compare(0, 9, "#! shard ") == 0) {
      if (haveHeader || !ParseHeader(line, shard.header)) {
        error = where + ": " + (haveHeader ? "a second shard header" : "a damaged shard header");
        return false;
      }
      haveHeader = true;
      continue;
    }
    std::size_t number = 0;
    uint64_t seed = 0;
    std::string rest;
    if (!haveHeader) {
      error = where + ": shard lines before the shard header";
      return false;
    }
    if (line.compare(0, 11, "#! variant ") == 0) {
      std::istringstream words(line.substr(11));
      // The number must lie between 1 and the header's count and must be new. The label is what
      // follows a single space and may contain spaces itself.
      if (!(words >> number) || words.get() != ' ' || number < 1 ||
          number > shard.header.variantCount || variants.count(number)) {
        error = where + ": a damaged variant line";
        return false;
      }
      VariantRun& v = variants[number];
      v.number = number;
      std::getline(words, v.label);
      continue;
    }
    if (line.compare(0, 10, "#! battle ") == 0 &&
        ParseBattleLine(line.substr(10), number, seed, rest) && variants.count(number)) {
      // The line break that getline removed is put back, which restores the text ParseResult
      // expects.
      battles[{number, seed}] += rest + "\n";
      continue;
    }
    error = where + ": a damaged shard line";
    return false;
  }
  if (!haveHeader) {
    error = shard.file + ": no shard lines; it is not the output of simulate --seed-range";
    return false;
  }
  for (const auto& [key, lines] : battles) {
    SeedResult r;
    r.seed = key.second;
    if (!ParseResult(lines, r)) {
      error = shard.file + ": the result of variant " + std::to_string(key.first) + " seed " +
              std::to_string(key.second) + " is damaged";
      return false;
    }
    variants[key.first].results.push_back(std::move(r));
  }
  // Reached only after every battle has parsed, so a refused text leaves shard.run unchanged,
  // although shard.header may already be filled.
  shard.run.variants = shard.header.variants;
  shard.run.runs.clear();
  for (auto& [number, v] : variants) {
    shard.run.runs.push_back(std::move(v));
  }
  return true;
}

// Kept whole: the merge's checks in order, each naming the files it refuses.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool MergeShards(const std::vector<Shard>& shards, SimulationRun& merged, std::string& error) {
  if (shards.empty()) {
    error = "merge needs shard files";
    return false;
  }
  const Shard& first = shards.front();
  struct Gathered {
    std::string label;
    std::string labelFile;
    // Points into `shards` instead of copying, which holds because that list stays unchanged
    // during the call. The file name is kept to name both sides of a clash.
    std::map<uint64_t, std::pair<const SeedResult*, const std::string*>> seeds;
  };
  std::map<std::size_t, Gathered> byNumber;
  for (const Shard& shard : shards) {
    if (!SameHeader(shard.header, first.header)) {
      error = shard.file + " is of another simulation than " + first.file +
              " (its battle length, profile or variants differ)";
      return false;
    }
    for (const VariantRun& v : shard.run.runs) {
      auto [it, inserted] = byNumber.try_emplace(v.number);
      Gathered& g = it->second;
      if (inserted) {
        g.label = v.label;
        g.labelFile = shard.file;
      } else if (g.label != v.label) {
        error = shard.file + ": variant " + std::to_string(v.number) + " is '" + v.label +
                "' there but '" + g.label + "' in " + g.labelFile;
        return false;
      }
      for (const SeedResult& r : v.results) {
        // try_emplace leaves an existing entry alone, so `at` still names the file that brought
        // this seed first.
        const auto [at, fresh] = g.seeds.try_emplace(r.seed, &r, &shard.file);
        if (!fresh) {
          error = "variant " + std::to_string(v.number) + " seed " + std::to_string(r.seed) +
                  " is in both " + *at->second.second + " and " + shard.file;
          return false;
        }
      }
    }
  }
  // The checks above leave `merged` as it was; from here on a refusal can leave it partly filled.
  merged = SimulationRun{};
  merged.variants = first.header.variants;
  uint64_t low = 0, high = 0;
  for (std::size_t number = 1; number <= first.header.variantCount; ++number) {
    const auto found = byNumber.find(number);
    if (found == byNumber.end() || found->second.seeds.empty()) {
      error = "no shard holds the battles of variant " + std::to_string(number) + " of " +
              std::to_string(first.header.variantCount);
      return false;
    }
    const auto& seeds = found->second.seeds;
    // Variant 1 sets the seed range that the other variants have to match.
    if (number == 1) {
      low = seeds.begin()->first;
      high = seeds.rbegin()->first;
    }
    if (seeds.begin()->first != low || seeds.rbegin()->first != high ||
        seeds.size() != high - low + 1) {
      error = "the shards hold seeds " + std::to_string(low) + " to " + std::to_string(high) +
              " of variant 1 but " + std::to_string(seeds.size()) + " seeds from " +
              std::to_string(seeds.begin()->first) + " to " +
              std::to_string(seeds.rbegin()->first) + " of variant " + std::to_string(number) +
              "; a shard is missing";
      return false;
    }
    VariantRun v;
    v.number = number;
    v.label = found->second.label;
    // Walks the seeds in rising order, so the merged results do not depend on the order in which
    // the shards were given.
    for (const auto& [seed, from] : seeds) {
      v.results.push_back(*from.first);
    }
    merged.runs.push_back(std::move(v));
  }
  return true;
}

}  // namespace app
