/*
 * Plays many battles in parallel by forking one child process per battle and collecting the
 * results through files in a temporary folder. The child runs SimulateBattle and writes
 * SerializeResult's text; the parent waits for it, reads the file with ParseResult and puts the
 * result in its fixed slot. The slot depends on setup and seed, not on which child ends first.
 * Failures travel in the result's error field, so one dead child does not stop the others.
 */
#include "app/simulate/seed_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
  // "%a" writes the double in hexadecimal: 20.0 becomes 0x1.4p+4, and strtod reads back the same
  // bits. The longest form of a finite double has 24 characters, so the buffer is large enough.
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// Setup and seed are both in the name, so children running at the same time write to different
// files.
std::string ResultPath(const fs::path& folder, std::size_t setup, uint64_t seed) {
  return (folder / ("battle-" + std::to_string(setup) + "-" + std::to_string(seed) + ".txt"))
      .string();
}

// The child: one battle, its result written to its own file, no return to the caller's code.
[[noreturn]] void RunChild(const SimulationSetup& setup, uint64_t seed, const std::string& path) {
  engine::SetLogSink([seed](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) {
      std::cerr << "seed " << seed << ": " << engine::LogLevelName(level) << ": " << line << "\n";
    }
  });
  const SeedResult result = SimulateBattle(setup, seed);
  std::ofstream out(path, std::ios::binary);
  out << SerializeResult(result);
  out.close();
  // _Exit skips the destructors and exit handlers that belong to the parent's copy of the program.
  // It flushes nothing either, which is why the file is closed first; a failed write or close then
  // shows up as status 1.
  std::_Exit(out ? 0 : 1);
}

SeedResult ReadChildResult(const std::string& path, uint64_t seed, int status) {
  SeedResult result;
  // Set before parsing, because ParseResult copies the seed into each row.
  result.seed = seed;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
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
  // The seed is not part of the text; the reader has to know it already. The "end" line follows
  // the rows and marks the result as complete.
  out << "end " << r.stageReached << " " << Exact(r.seconds) << " " << r.coins << " " << r.gems
      << " " << (r.lost ? 1 : 0) << "\n";
  if (!r.error.empty()) {
    // One line: a data problem may span several.
    std::string error = r.error;
    for (char& c : error) {
      if (c == '\n' || c == '\r') {
        c = ' ';
      }
    }
    out << "error " << error << "\n";
  }
  return out.str();
}

// Expects r.seed to be set and r.rows to be empty, since rows are appended. Text cut off before
// its "end" line, or with an unknown or blank line, is refused, possibly after r has been partly
// filled.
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
      if (!(words >> row.stage >> seconds >> row.coins >> row.gems >> row.turretsBroken)) {
        return false;
      }
      // The time is read as a word and given to strtod, because reading a double from a stream
      // does not reliably accept the hexadecimal form.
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
      r.error = line.substr(6);
    } else {
      return false;
    }
  }
  return ended;
}

// Kept whole: the job pool's loop: start, collect and report, in one place on purpose.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::vector<std::vector<SeedResult>> RunSeeds(const std::vector<SimulationSetup>& setups,
                                              uint64_t first, uint64_t last, int jobs,
                                              const BattleProgress& progress) {
  // Both ends count: seeds 5 to 8 are four battles. `last` must not be below `first`.
  const uint64_t perSetup = last - first + 1;
  std::vector<std::vector<SeedResult>> results(setups.size(), std::vector<SeedResult>(perSetup));
  for (std::vector<SeedResult>& forSetup : results) {
    // Seeds are filled in beforehand, so a battle that never starts still carries its own.
    for (uint64_t i = 0; i < perSetup; ++i) {
      forSetup[i].seed = first + i;
    }
  }
  const std::size_t total = setups.size() * perSetup;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "scrapline-simulate-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    for (std::vector<SeedResult>& forSetup : results) {
      for (SeedResult& r : forSetup) {
        r.error = "no temporary folder for the results";
      }
    }
    return results;
  }
  const fs::path folder = pattern;
  // A battle is its setup's number and its seed's place among the seeds.
  struct Battle {
    std::size_t setup;
    uint64_t index;
  };
  auto pathOf = [&](const Battle& b) { return ResultPath(folder, b.setup, first + b.index); };
  std::map<pid_t, Battle> running;
  std::size_t next = 0, done = 0;
  auto finished = [&] {
    ++done;
    if (progress) {
      progress(done, total);
    }
  };
  while (next < total || !running.empty()) {
    // Starts children until `jobs` are running, then falls through to wait for one. `jobs` must be
    // at least 1, or no battle would ever start.
    if (next < total && static_cast<int>(running.size()) < jobs) {
      // Battles are numbered setup by setup: with four seeds per setup, number 6 is setup 1, index
      // 2.
      const Battle battle{next / perSetup, next % perSetup};
      ++next;
      SeedResult& result = results[battle.setup][battle.index];
      // Nothing buffered may be printed twice by the child.
      std::cout.flush();
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        RunChild(setups[battle.setup], result.seed, pathOf(battle));
      }
      if (pid < 0) {
        result.error = "could not start the battle's process";
        finished();
        continue;
      }
      running[pid] = battle;
      continue;
    }
    int status = 0;
    // Waits for whichever child ends first. A wait interrupted by a signal returns -1, which the
    // lookup below does not find, so the loop simply waits again.
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0 && errno != EINTR) {
      // The battles' processes are out of reach: none of them can report.
      for (const auto& [lost, battle] : running) {
        results[battle.setup][battle.index].error = "the battle's process was lost";
        finished();
      }
      running.clear();
      continue;
    }
    const auto found = running.find(pid);
    if (found == running.end()) {
      continue;
    }
    // Copied, because erasing the entry invalidates `found`.
    const Battle battle = found->second;
    running.erase(found);
    SeedResult& result = results[battle.setup][battle.index];
    result = ReadChildResult(pathOf(battle), result.seed, status);
    finished();
  }
  fs::remove_all(folder, ec);
  return results;
}

}  // namespace app
