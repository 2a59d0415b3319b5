/*
 * Runs each seed's battle in a forked child and gathers the results in the parent. A child writes
 * its result as text to a file named after its seed and exits; the parent reaps it, parses that
 * file and stores the result in the seed's slot. Processes may finish in any order without
 * changing the returned order. The writer and the parser of the text form must agree on the words
 * and their order.
 */
#include "app/simulate/seed_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/platform/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Times go through their exact bits, so a result read back equals the one written.
std::string Exact(double value) {
  char text[40];
  // Hexadecimal floating point loses no bits: 10.0 becomes 0x1.4p+3. The longest finite double
  // takes 24 characters, so the buffer is large enough.
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string ResultPath(const fs::path& folder, uint64_t seed) {
  return (folder / ("seed-" + std::to_string(seed) + ".txt")).string();
}

// The child: one battle, its result written to its own file, no return to the caller's code.
[[noreturn]] void RunChild(const SimulationSetup& setup, uint64_t seed, const std::string& path) {
  // Info lines are dropped and the others carry the seed, since several children share one
  // standard error.
  engine::SetLogSink([seed](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) {
      std::cerr << "seed " << seed << ": " << engine::LogLevelName(level) << ": " << line << "\n";
    }
  });
  const SeedResult result = SimulateBattle(setup, seed);
  std::ofstream out(path, std::ios::binary);
  out << SerializeResult(result);
  out.close();
  // _Exit runs no exit handlers and flushes no streams, so the file is closed first. A failed
  // write or close leaves the stream in a failed state, which makes the exit code 1.
  std::_Exit(out ? 0 : 1);
}

SeedResult ReadChildResult(const std::string& path, uint64_t seed, int status) {
  SeedResult result;
  result.seed = seed;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The text is parsed only after a clean exit, so a crashed child's half-written file adds no
  // rows. The message shows the raw wait status, not the exit code: on Linux an exit code of 1
  // appears as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ParseResult(text.str(), result)) {
    result.error =
        "the battle's process ended without a result (status " + std::to_string(status) + ")";
  }
  result.seed = seed;
  return result;
}

}  // namespace

std::string SerializeResult(const SeedResult& r) {
  std::ostringstream out;
  for (const StageRow& row : r.rows) {
    out << "row " << row.stage << " " << Exact(row.seconds) << " " << row.coins << " " << row.gems
        << " " << row.turretsBroken << "\n";
  }
  out << "end " << r.stageReached << " " << Exact(r.seconds) << " " << r.coins << " " << r.gems
      << " " << (r.lost ? 1 : 0) << "\n";
  if (!r.error.empty()) {
    out << "error " << r.error << "\n";
  }
  return out.str();
}

// Appends to r.rows and copies r.seed into each row, so the caller passes a fresh result with its
// seed set. An unknown word, a missing number or a text without an "end" line gives false, and r
// may then be partly filled.
bool ParseResult(const std::string& text, SeedResult& r) {
  std::istringstream in(text);
  std::string line;
  bool ended = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, seconds;
    words >> kind;
    if (kind == "row") {
      StageRow row;
      row.seed = r.seed;
      // The time is read as a word and left to strtod, which understands the hexadecimal form that
      // Exact writes; stream extraction into a double does not do so dependably.
      if (!(words >> row.stage >> seconds >> row.coins >> row.gems >> row.turretsBroken)) {
        return false;
      }
      row.seconds = std::strtod(seconds.c_str(), nullptr);
      r.rows.push_back(row);
    } else if (kind == "end") {
      int lost = 0;
      if (!(words >> r.stageReached >> seconds >> r.coins >> r.gems >> lost)) {
        return false;
      }
      r.seconds = std::strtod(seconds.c_str(), nullptr);
      r.lost = lost != 0;
      ended = true;
    } else if (kind == "error") {
      // The message is the rest of the line after the six characters of "error ", so its spaces
      // survive.
      r.error = line.substr(6);
    } else {
      return false;
    }
  }
  return ended;
}

// jobs must be at least 1, as ParseSimulateOptions ensures, or no battle would be started. Seed n
// is kept at index n - 1.
std::vector<SeedResult> RunSeeds(const SimulationSetup& setup, uint64_t seeds, int jobs) {
  std::vector<SeedResult> results(seeds);
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "scrapline-simulate-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    for (uint64_t i = 0; i < seeds; ++i) {
      results[i].seed = i + 1;
      results[i].error = "no temporary folder for the results";
    }
    return results;
  }
  const fs::path folder = pattern;
  std::map<pid_t, uint64_t> running;
  uint64_t next = 1;
  auto reapOne = [&] {
    int status = 0;
    // Waits for whichever child ends next. A pid that is not in the map, such as the -1 of an
    // interrupted wait, changes nothing and the main loop comes back here.
    const pid_t pid = waitpid(-1, &status, 0);
    const auto found = running.find(pid);
    if (found == running.end()) {
      return;
    }
    const uint64_t seed = found->second;
    running.erase(found);
    results[seed - 1] = ReadChildResult(ResultPath(folder, seed), seed, status);
  };
  // Starts battles while there is room and otherwise blocks until one ends. With three seeds and
  // two jobs it starts 1 and 2, reaps one, starts 3, then reaps the remaining two.
  while (next <= seeds || !running.empty()) {
    if (next <= seeds && static_cast<int>(running.size()) < jobs) {
      const uint64_t seed = next++;
      // Nothing buffered may be printed twice by the child.
      std::cout.flush();
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        // RunChild does not return, so everything below this block runs in the parent only.
        RunChild(setup, seed, ResultPath(folder, seed));
      }
      if (pid < 0) {
        results[seed - 1].seed = seed;
        results[seed - 1].error = "could not start the battle's process";
        continue;
      }
      running[pid] = seed;
      continue;
    }
    reapOne();
  }
  // The loop ends only when no child is left in the map, so no battle is still writing into the
  // folder.
  fs::remove_all(folder, ec);
  return results;
}

}  // namespace app
