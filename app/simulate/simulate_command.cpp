/*
 * Reads the words of the simulate command and carries the command out. The parser checks ranges up
 * front, so the run can rely on at least one seed, one job and a positive time. The run copies the
 * stored profile into a setup, has the battles simulated, then writes the CSV, the summary and, if
 * asked, the plot. A failed battle or output sets the exit code to 1 but does not stop the later
 * outputs.
 */
#include "app/simulate/simulate_command.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/simulate/gnuplot_plot.h"
#include "app/simulate/seed_runner.h"
#include "app/simulate/simulation_report.h"
#include "engine/store/store.h"

namespace app {
namespace {

constexpr uint64_t MAX_SEEDS = 100000;
// Seven days make 604800 seconds; the error text for --seconds spells that number out, so the two
// must change together.
constexpr double MAX_SECONDS = 7.0 * 24.0 * 3600.0;
constexpr int MAX_JOBS = 256;

template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" stops at the x and is refused, as are an empty
  // text, a leading space and a value too large for T.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Works through pairs of an option and its value. If an option is repeated, the last one wins; on
// false, options may already hold the values read so far.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& options,
                          std::string& error) {
  bool haveSeeds = false, haveSeconds = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word != "--seeds" && word != "--seconds" && word != "--jobs" && word != "--csv" &&
        word != "--plot") {
      error = "simulate does not know '" + word + "'";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = word + " needs a value";
      return false;
    }
    // Takes the next word as it is, even one that looks like an option, and moves i past it.
    const std::string& value = args[++i];
    if (word == "--seeds") {
      if (!ParseWhole(value, options.seeds) || options.seeds < 1 || options.seeds > MAX_SEEDS) {
        error = "--seeds needs a whole number from 1 to " + std::to_string(MAX_SEEDS);
        return false;
      }
      haveSeeds = true;
    } else if (word == "--seconds") {
      char* end = nullptr;
      options.seconds = std::strtod(value.c_str(), &end);
      // An empty text needs its own test because strtod stops at its terminator, which looks like
      // a full read. isfinite catches "nan", which would slip through both range comparisons.
      if (value.empty() || *end != '\0' || !std::isfinite(options.seconds) ||
          options.seconds <= 0.0 || options.seconds > MAX_SECONDS) {
        error = "--seconds needs game seconds above 0 and at most a week (604800)";
        return false;
      }
      haveSeconds = true;
    } else if (word == "--jobs") {
      if (!ParseWhole(value, options.jobs) || options.jobs < 1 || options.jobs > MAX_JOBS) {
        error = "--jobs needs a whole number from 1 to " + std::to_string(MAX_JOBS);
        return false;
      }
    } else if (word == "--csv") {
      options.csvPath = value;
    } else {
      // Only --plot can get here, since unknown words were refused above.
      options.plotPath = value;
    }
  }
  if (!haveSeeds || !haveSeconds) {
    error = "simulate needs --seeds N and --seconds S";
    return false;
  }
  return true;
}

int RunSimulate(const std::string& savePath, const std::string& dataDir,
                const SimulateOptions& options) {
  engine::StoreOpenResult profile = engine::Store::ReadCopy(savePath);
  if (!profile.Ok()) {
    std::cerr << "scrapline: simulate: " << profile.messages.front() << "\n";
    return 2;
  }
  // A profile that opened can still have messages. They go to standard error, so they do not mix
  // with CSV on standard output.
  for (const std::string& line : profile.messages) {
    std::cerr << "scrapline: simulate: " << line << "\n";
  }
  SimulationSetup setup;
  setup.dataDir = dataDir;
  setup.seconds = options.seconds;
  for (const engine::StoreEntry& entry : profile.store->Keys()) {
    setup.profile.emplace(entry.key, entry.value);
  }

  const std::vector<SeedResult> results = RunSeeds(setup, options.seeds, options.jobs);
  int exitCode = 0;
  for (const SeedResult& r : results) {
    if (!r.error.empty()) {
      exitCode = 1;
    }
  }
  const std::string csv = StageCsv(results);
  if (options.csvPath) {
    std::ofstream out(*options.csvPath, std::ios::binary | std::ios::trunc);
    out << csv;
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // buffer.
    if (!out.flush()) {
      std::cerr << "scrapline: simulate: cannot write " << *options.csvPath << "\n";
      exitCode = 1;
    }
  } else {
    std::cout << csv;
  }
  // The summary's lines start with "#", which tells them apart from the CSV rows when both go to
  // standard output.
  std::cout << Summary(results) << std::flush;
  if (options.plotPath) {
    if (const std::optional<std::string> problem = PlotResults(results, *options.plotPath)) {
      std::cerr << "scrapline: simulate: " << *problem << "\n";
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace app
