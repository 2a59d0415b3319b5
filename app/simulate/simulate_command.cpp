/*
 * Turns the words of the simulate commands into options, runs the battles and writes their
 * results. ParseSimulateOptions fills a SimulateOptions that RunSimulate then trusts for its
 * ranges. RunSimulate builds the grid of variants, checks their data, reads a copy of the profile,
 * probes the output paths and only then hands one setup per chosen variant to RunSeeds.
 * RunSimulateMerge gets its SimulationRun from shard texts instead of battles. Both end in
 * WriteRun, so a merged run and a direct one are reported by the same code and share its exit
 * codes.
 */
#include "app/simulate/simulate_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/simulate/gnuplot_plot.h"
#include "app/simulate/seed_runner.h"
#include "app/simulate/shard_file.h"
#include "app/simulate/simulation_report.h"
#include "engine/store/store.h"

namespace app {
namespace {

// Caps the seeds of one run in both forms, --seeds N and --seed-range A:B. Since --seeds starts at
// 1, this also bounds its highest seed; MAX_SEED matters only for a range.
constexpr uint64_t MAX_SEEDS = 100000;
constexpr uint64_t MAX_SEED = 1000000000000ULL;
// Counts variants times seeds, so 20 variants over 100000 seeds (2000000 battles) are refused
// although each number alone is allowed.
constexpr std::size_t MAX_BATTLES = 1000000;
// Equals 604800, which the --seconds message spells out as text; change both together.
constexpr double MAX_SECONDS = 7.0 * 24.0 * 3600.0;
constexpr int MAX_JOBS = 256;

// Compares what the paths lead to, so two spellings, a symbolic link or a hard link of one file
// count as the same. equivalent() fails when a path does not exist yet, and then the resolved
// paths are compared instead. An error there gives false.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) {
    return true;
  }
  const auto canonicalA = std::filesystem::weakly_canonical(a, ec);
  return !ec && canonicalA == std::filesystem::weakly_canonical(b, ec) && !ec;
}

// Why `path` cannot take the output `what`, or nothing. The profile and the files that
// belong to it are only read; any other path must be one this run can write. A file that is
// not there yet is made and removed again, so a refused run leaves nothing behind.
std::optional<std::string> OutputProblem(const std::string& what, const std::string& path,
                                         const std::string& savePath) {
  // The empty suffix stands for the profile itself. For the others, suffix + 1 drops the leading
  // '-' or '.', so "-wal" is reported as "its wal file".
  for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
    if (SameFile(path, savePath + suffix)) {
      return what + " " + path + " is the profile" +
             (*suffix ? " (its " + std::string(suffix + 1) + " file)" : std::string()) +
             ", which simulate only reads";
    }
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    return what + " " + path + " is a folder";
  }
  // Must be asked before open(), which creates a missing file and would make the answer true every
  // time.
  const bool existed = std::filesystem::exists(path, ec);
  // There is no O_TRUNC here, so probing an existing file leaves its content as it was. The old
  // output is lost only when WriteRun opens it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return "cannot write " + what + " " + path + ": " +
           std::error_code(errno, std::generic_category()).message();
  }
  ::close(fd);
  if (!existed) {
    std::filesystem::remove(path, ec);
  }
  return std::nullopt;
}

template <class T>
bool ParseWhole(const std::string& text, T& value) {
  // from_chars takes no leading space or '+', and reports an empty text or a number too big for T
  // as an error. Comparing `end` with the end of the text refuses trailing characters, as in
  // "12x".
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSeedRange(const std::string& text, SimulateOptions& options) {
  const std::size_t colon = text.find(':');
  // The order of the tests matters: lastSeed >= firstSeed comes before the subtraction, which is
  // unsigned and would wrap. The difference is one less than the count, so 1:100000 gives 99999
  // and passes, while 1:100001 is refused. The seeds may already be overwritten when this returns
  // false.
  return colon != std::string::npos && ParseWhole(text.substr(0, colon), options.firstSeed) &&
         ParseWhole(text.substr(colon + 1), options.lastSeed) && options.firstSeed >= 1 &&
         options.lastSeed >= options.firstSeed && options.lastSeed <= MAX_SEED &&
         options.lastSeed - options.firstSeed < MAX_SEEDS;
}

// Shows the battles done and the time left on one line of a terminal, at most twice a second.
class ProgressLine {
 public:
  explicit ProgressLine(bool shown) : shown_(shown), start_(Clock::now()) {}
  ~ProgressLine() {
    // Erases the line only if one was drawn, so a run without a terminal gets no escape codes in
    // its error output.
    if (drawn_) {
      std::cerr << "\r\033[K" << std::flush;
    }
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void operator()(std::size_t done, std::size_t total) {
    const Clock::time_point now = Clock::now();
    // The done < total test lets the last call through even within the half second. last_ has no
    // meaning until drawn_ is true, so drawn_ is tested first.
    if (!shown_ || (drawn_ && done < total && now - last_ < std::chrono::milliseconds(500))) {
      return;
    }
    last_ = now;
    drawn_ = true;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // The carriage return and the erase code clear the previous text, which may be longer than the
    // new one.
    std::cerr << "\r\033[Ksimulate: " << ProgressText(done, total, elapsed) << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool shown_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point last_;
};

// Writes the CSV, the summary (and what follows it) and the plot of a run.
int WriteRun(const SimulationRun& run, const std::optional<std::string>& csvPath,
             const std::optional<std::string>& plotPath, const std::string& after) {
  // A failed battle sets the exit code to 1 but stops nothing: the CSV, summary and plot are still
  // attempted, and a failure in one does not skip the next.
  int exitCode = 0;
  for (const VariantRun& v : run.runs) {
    for (const SeedResult& r : v.results) {
      if (!r.error.empty()) {
        exitCode = 1;
      }
    }
  }
  const std::string csv = RunCsv(run);
  if (csvPath) {
    std::ofstream out(*csvPath, std::ios::binary | std::ios::trunc);
    out << csv;
    // The flush brings out errors that buffering would hide until the stream closes. It also
    // catches a failed open, since the stream is then already in a failed state.
    if (!out.flush()) {
      std::cerr << "scrapline: simulate: cannot write " << *csvPath << "\n";
      exitCode = 1;
    }
  } else {
    std::cout << csv;
  }
  // `after` goes to standard output even when the CSV goes to a file, so a shard's lines are found
  // in the captured standard output and not in the --csv file.
  std::cout << RunSummary(run) << after << std::flush;
  if (plotPath) {
    if (const std::optional<std::string> problem = PlotRun(run, *plotPath)) {
      std::cerr << "scrapline: simulate: " << *problem << "\n";
      exitCode = 1;
    }
  }
  return exitCode;
}

// A problem check-data found in a variant's folder, named by the file inside the folder.
std::string InsideFolder(const std::string& line, const std::string& folder) {
  // The slash keeps folder "v1" from matching a line about "v10/a". With folder "v1", the line
  // "v1/a: bad" becomes "a: bad", and a line without the prefix stays whole.
  const std::string prefix = folder + "/";
  return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

}  // namespace

// Kept whole: one case per option, read in order as the help lists them.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& options,
                          std::string& error) {
  bool haveSeeds = false, haveSeconds = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--check") {
      options.checkOnly = true;
      continue;
    }
    // Unknown words are refused before a value is looked for, so a mistyped last word is named as
    // unknown and not as lacking a value. A new option must be added here as well as in the chain
    // below, whose last branch takes whatever is left as --pick.
    if (word != "--seeds" && word != "--seed-range" && word != "--seconds" && word != "--jobs" &&
        word != "--csv" && word != "--plot" && word != "--set" && word != "--variant" &&
        word != "--pick") {
      error = "simulate does not know '" + word + "'";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = word + " needs a value";
      return false;
    }
    // Takes the next word as it is, even if it starts with "--", and steps past it.
    const std::string& value = args[++i];
    if (word == "--seeds" || word == "--seed-range") {
      if (haveSeeds) {
        error = "simulate takes one of --seeds N and --seed-range A:B, once";
        return false;
      }
      // Only lastSeed is set; firstSeed keeps its default of 1, so --seeds 50 plays seeds 1 to 50.
      if (word == "--seeds" && (!ParseWhole(value, options.lastSeed) || options.lastSeed < 1 ||
                                options.lastSeed > MAX_SEEDS)) {
        error = "--seeds needs a whole number from 1 to " + std::to_string(MAX_SEEDS);
        return false;
      }
      if (word == "--seed-range" && !ParseSeedRange(value, options)) {
        error = "--seed-range needs A:B, whole numbers with 1 <= A <= B <= " +
                std::to_string(MAX_SEED) + ", at most " + std::to_string(MAX_SEEDS) + " seeds";
        return false;
      }
      options.seedRange = word == "--seed-range";
      haveSeeds = true;
    } else if (word == "--seconds") {
      char* end = nullptr;
      options.seconds = std::strtod(value.c_str(), &end);
      // strtod stops at the first character it cannot use, so "30s" leaves `end` on the 's' and is
      // refused. An empty text leaves `end` on the terminator and needs its own test. isfinite
      // refuses "nan" and "inf", which strtod accepts.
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
    } else if (word == "--plot") {
      options.plotPath = value;
    } else if (word == "--set") {
      FieldSweep sweep;
      if (!ParseFieldSweep(value, sweep, error)) {
        return false;
      }
      options.sweeps.push_back(std::move(sweep));
    } else if (word == "--variant") {
      options.variantDirs.push_back(value);
    } else {
      std::size_t pick = 0;
      // Only the general limit can be tested here; RunSimulate compares the number with the real
      // grid once that is built.
      if (!ParseWhole(value, pick) || pick < 1 || pick > MAX_VARIANTS) {
        error = "--pick needs a variant's number from 1 to " + std::to_string(MAX_VARIANTS);
        return false;
      }
      options.pick = pick;
    }
  }
  // A check plays no battle, so seeds and seconds are not required. Any that were given have still
  // been validated above.
  if (options.checkOnly) {
    return true;
  }
  if (!haveSeeds || !haveSeconds) {
    error = "simulate needs --seeds N (or --seed-range A:B) and --seconds S";
    return false;
  }
  return true;
}

// Kept whole: the run's steps in order: check, run, report, plot.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int RunSimulate(const std::string& savePath, const std::string& dataDir,
                const SimulateOptions& options, const DataCheck& check) {
  const bool variantMode = !options.sweeps.empty() || !options.variantDirs.empty();
  std::vector<DataVariant> grid;
  std::string error;
  const std::vector<std::string> bases =
      options.variantDirs.empty() ? std::vector<std::string>{dataDir} : options.variantDirs;
  if (!VariantGrid(bases, !options.variantDirs.empty(), options.sweeps, grid, error)) {
    std::cerr << "scrapline: simulate: " << error << "\n";
    return 2;
  }
  // --pick counts within the whole grid, so it is tested before the grid is narrowed to the chosen
  // variant.
  if (options.pick && *options.pick > grid.size()) {
    std::cerr << "scrapline: simulate: --pick " << *options.pick << ": there are only "
              << grid.size() << (grid.size() == 1 ? " variant\n" : " variants\n");
    return 2;
  }
  // With --check and no seeds, the defaults 1 and 0 wrap around in unsigned arithmetic and give 0
  // battles. --pick skips the limit below because one variant plays at most MAX_SEEDS battles.
  const std::size_t battles = grid.size() * (options.lastSeed - options.firstSeed + 1);
  if (!options.checkOnly && !options.pick && battles > MAX_BATTLES) {
    std::cerr << "scrapline: simulate: " << battles << " battles are more than one run plays ("
              << MAX_BATTLES << "); split the seeds with --seed-range and merge\n";
    return 2;
  }

  // Every variant's data is made and checked before any battle.
  VariantFolders folders;
  // `chosen` holds numbers from 1 and `dirs` the matching folders; they grow together, so one
  // index serves both and later `setups` and `results` too.
  std::vector<std::size_t> chosen;
  std::vector<std::string> dirs;
  std::vector<std::string> problems;
  for (std::size_t number = 1; number <= grid.size(); ++number) {
    if (options.pick && number != *options.pick) {
      continue;
    }
    const DataVariant& variant = grid[number - 1];
    const std::string name =
        variantMode ? "variant " + std::to_string(number) + " (" + variant.label + "): " : "";
    std::string folder;
    if (!folders.Make(variant, folder, error)) {
      problems.push_back(name + error);
      // Goes on to the next variant, so that one run lists the problems of all the chosen
      // variants.
      continue;
    }
    for (const std::string& line : check(folder)) {
      problems.push_back(name + (variant.settings.empty() ? line : InsideFolder(line, folder)));
    }
    chosen.push_back(number);
    dirs.push_back(folder);
  }
  // Past this point every chosen variant has its folder and no reported problem, which the setups
  // below rely on.
  if (!problems.empty()) {
    for (const std::string& line : problems) {
      std::cerr << line << "\n";
    }
    std::cerr << "scrapline: simulate: " << problems.size()
              << (problems.size() == 1 ? " problem" : " problems")
              << " in the data; no battle was run\n";
    return 2;
  }
  // Returns before the profile is read and the output paths are probed, so a check needs neither.
  if (options.checkOnly) {
    for (const std::size_t number : chosen) {
      std::cout << "variant " << number << ": " << grid[number - 1].label << "\n";
    }
    return 0;
  }

  engine::StoreOpenResult profile = engine::Store::ReadCopy(savePath);
  if (!profile.Ok()) {
    std::cerr << "scrapline: simulate: " << profile.messages.front() << "\n";
    return 2;
  }
  for (const std::string& line : profile.messages) {
    std::cerr << "scrapline: simulate: " << line << "\n";
  }
  // Every output is checked before the first battle, so a long run does not end refused.
  if (options.csvPath && options.plotPath && SameFile(*options.csvPath, *options.plotPath)) {
    std::cerr << "scrapline: simulate: --csv and --plot name the same file\n";
    return 2;
  }
  for (const auto& [what, path] :
       {std::pair{"--csv", options.csvPath}, std::pair{"--plot", options.plotPath}}) {
    if (!path) {
      continue;
    }
    if (const std::optional<std::string> problem = OutputProblem(what, *path, savePath)) {
      std::cerr << "scrapline: simulate: " << *problem << "; nothing was run\n";
      return 2;
    }
  }
  std::vector<SimulationSetup> setups(chosen.size());
  for (std::size_t i = 0; i < setups.size(); ++i) {
    // Each setup gets its own copy of the profile's entries, so every variant starts from the same
    // values.
    setups[i].dataDir = dirs[i];
    setups[i].seconds = options.seconds;
    for (const engine::StoreEntry& entry : profile.store->Keys()) {
      setups[i].profile.emplace(entry.key, entry.value);
    }
  }

  ProgressLine progress(isatty(STDERR_FILENO) != 0);
  std::vector<std::vector<SeedResult>> results =
      RunSeeds(setups, options.firstSeed, options.lastSeed, options.jobs,
               [&progress](std::size_t done, std::size_t total) { progress(done, total); });
  SimulationRun run;
  run.variants = variantMode;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    // Numbers count from 1 and the grid from 0. With --pick 3, chosen is {3}: results[0] is
    // reported as variant 3 with the label of grid[2].
    run.runs.push_back({chosen[i], grid[chosen[i] - 1].label, std::move(results[i])});
  }
  std::string shard;
  if (options.seedRange) {
    ShardHeader header;
    header.variants = variantMode;
    header.seconds = options.seconds;
    // All setups hold the same profile, so the first one speaks for the run.
    header.profile = ProfileFingerprint(setups.front().profile);
    // The size of the whole grid, even when --pick ran one variant, so that a merge can tell which
    // variants are still to come.
    header.variantCount = grid.size();
    shard = ShardLines(header, run);
  }
  return WriteRun(run, options.csvPath, options.plotPath, shard);
}

int RunSimulateMerge(const std::vector<std::string>& args) {
  std::optional<std::string> csvPath, plotPath;
  std::vector<Shard> shards;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--csv" || args[i] == "--plot") {
      if (i + 1 >= args.size()) {
        std::cerr << "scrapline: simulate merge: " << args[i] << " needs a value\n";
        return 2;
      }
      (args[i] == "--csv" ? csvPath : plotPath) = args[i + 1];
      ++i;
      continue;
    }
    std::ifstream in(args[i], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file passes, and ReadShard then refuses it for
    // having no shard lines.
    if (!in) {
      std::cerr << "scrapline: simulate merge: cannot read " << args[i] << "\n";
      return 2;
    }
    Shard shard;
    shard.file = args[i];
    std::string error;
    if (!ReadShard(text.str(), shard, error)) {
      std::cerr << "scrapline: simulate merge: " << error << "\n";
      return 2;
    }
    shards.push_back(std::move(shard));
  }
  SimulationRun run;
  std::string error;
  if (!MergeShards(shards, run, error)) {
    std::cerr << "scrapline: simulate merge: " << error << "\n";
    return 2;
  }
  // The empty text means a merged output carries no shard lines and cannot be merged again.
  return WriteRun(run, csvPath, plotPath, "");
}

}  // namespace app
