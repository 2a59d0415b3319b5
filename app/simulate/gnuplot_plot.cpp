/*
 * Draws simulation results by writing data files and a gnuplot script into a fresh temporary
 * folder, running gnuplot there and copying the finished picture out. PlotRun chooses between two
 * layouts: one line and one bar per seed, or variants side by side. Each layout pairs a data
 * writer with a script builder, and the two must agree on file names and column order. RunGnuplot
 * is the shared last step and removes the folder whether or not the drawing worked.
 */
#include "app/simulate/gnuplot_plot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/simulate/simulation_report.h"

// POSIX leaves it to the program to declare this; it hands gnuplot the environment of this
// process.
extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// Needs at least one result: the loop's upper bound is the size minus one, which would wrap around
// for an empty list. PlotResults turns that case away first.
std::string Script(const fs::path& folder, const std::vector<SeedResult>& results) {
  const std::string dir = folder.string();
  std::string s;
  s += "set terminal pngcairo size 1000,800 font 'sans,11'\n";
  s += "set output '" + dir + "/plot.png'\n";
  s += "set multiplot layout 2,1 title 'Balance simulation'\n";
  s += "set title 'Stage over game time'\nset xlabel 'game seconds'\nset ylabel 'stage'\n";
  s += "set key outside right\nset grid\n";
  s += "plot for [i=0:" + std::to_string(results.size() - 1) + "] '" + dir +
       "/stages.dat' index i using 1:2 with steps lw 2 title columnheader(1)\n";
  s += "set title 'Coins per minute'\nset xlabel 'seed'\nset ylabel 'coins per minute'\n";
  s += "set style fill solid 0.6\nset boxwidth 0.6\nset xtics 1\nset yrange [0:*]\n";
  s += "plot '" + dir + "/coins.dat' using 1:2 with boxes notitle\n";
  s += "unset multiplot\n";
  return s;
}

void WriteData(const fs::path& folder, const std::vector<SeedResult>& results) {
  std::ofstream stages(folder / "stages.dat");
  for (const SeedResult& r : results) {
    // One block per seed: its title, its start, each clear, and its end.
    stages << "\"seed " << r.seed << "\"\n";
    // The line starts at the first stage cleared, or at the stage reached when none was. A battle
    // that clears stage 3 at 20 s and stage 4 at 45 s and ends at 60 s gives the points (0,3),
    // (20,4), (45,5) and (60,5).
    const int32_t first = r.rows.empty() ? r.stageReached : r.rows.front().stage;
    stages << "0 " << first << "\n";
    for (const StageRow& row : r.rows) {
      stages << row.seconds << " " << row.stage + 1 << "\n";
    }
    // Two blank lines end a gnuplot data set; the script's "index i" counts these blocks, so one
    // blank line fewer would join the seeds.
    stages << r.seconds << " " << r.stageReached << "\n\n\n";
  }
  std::ofstream coins(folder / "coins.dat");
  for (const SeedResult& r : results) {
    coins << r.seed << " " << CoinsPerMinute(r) << "\n";
  }
}

// The variants side by side: each variant's seeds as points around its place on the x axis,
// its mean as a box.
std::string VariantScript(const fs::path& folder, std::size_t count) {
  const std::string dir = folder.string();
  std::string s;
  // "noenhanced" prints the labels as they are; otherwise an underscore in a field name would
  // become a subscript.
  s += "set terminal pngcairo size 1000,800 font 'sans,11' noenhanced\n";
  s += "set output '" + dir + "/plot.png'\n";
  s += "set multiplot layout 2,1 title 'Balance sweep: each seed and the mean of each variant'\n";
  s += "set key outside right\nset grid ytics\nset style fill transparent solid 0.35\n";
  // Variants stand at x = 1, 2, 3 and so on. Three of them give the range 0.4 to 3.6, which leaves
  // a margin around boxes 0.6 wide.
  s += "set boxwidth 0.6\nset xrange [0.4:" + std::to_string(count) + ".6]\nset yrange [0:*]\n";
  // Room above the highest seed, and one left margin so that the two panels line up.
  s += "set xtics rotate by -20\nset offsets 0, 0, graph 0.1, 0\nset lmargin 12\n";
  // The second text is a column number used for both means.dat and seeds.dat, so WriteVariantData
  // must keep the stage in column 2 and the coins in column 3 of both.
  const char* panels[][2] = {{"Stage reached", "2"}, {"Coins per minute", "3"}};
  for (const auto& panel : panels) {
    s += "set title '" + std::string(panel[0]) + "'\nset ylabel '" + panel[0] + "'\n";
    s += std::string("plot '") + dir + "/means.dat' using 1:" + panel[1] +
         ":xticlabels(4) with boxes lc rgb '#4a7ebb' title 'mean', '" + dir +
         "/seeds.dat' using 1:" + panel[1] +
         " with points pt 7 ps 0.8 lc rgb '#c0392b' title 'each seed'\n";
  }
  s += "unset multiplot\n";
  return s;
}

void WriteVariantData(const fs::path& folder, const SimulationRun& run) {
  std::ofstream means(folder / "means.dat");
  std::ofstream seeds(folder / "seeds.dat");
  for (std::size_t i = 0; i < run.runs.size(); ++i) {
    const VariantRun& v = run.runs[i];
    const double x = static_cast<double>(i + 1);
    double stages = 0.0, coins = 0.0;
    std::size_t played = 0, n = 0;
    // The seeds that played are counted in a pass of their own, because the spread below needs
    // their number before the first point is written.
    for (const SeedResult& r : v.results) {
      if (r.error.empty()) {
        ++played;
      }
    }
    for (const SeedResult& r : v.results) {
      if (!r.error.empty()) {
        continue;
      }
      stages += r.stageReached;
      coins += CoinsPerMinute(r);
      // Spread the seeds across the box so that equal values stay apart.
      const double spread =
          played > 1 ? 0.5 * (static_cast<double>(n) / static_cast<double>(played - 1) - 0.5) : 0.0;
      // With three seeds played, variant 2 gets its points at 1.75, 2 and 2.25, inside its box
      // from 1.7 to 2.3. A single seed sits in the middle.
      seeds << x + spread << " " << r.stageReached << " " << CoinsPerMinute(r) << "\n";
      ++n;
    }
    std::string label = std::to_string(v.number) + ": " + v.label;
    for (char& c : label) {
      // The label is written between double quotes: a quote would end it early, a backslash could
      // start an escape and a line break would split the row.
      if (c == '"' || c == '\\' || c == '\n') {
        c = '\'';
      }
    }
    // A variant in which no seed played gets a mean of zero instead of a division by zero.
    const double count = played > 0 ? static_cast<double>(played) : 1.0;
    means << x << " " << stages / count << " " << coins / count << " \"" << label << "\"\n";
  }
}

// Runs gnuplot on the script in `folder`, copies its plot to `pngPath` and removes the folder.
std::optional<std::string> RunGnuplot(const fs::path& folder, const std::string& script,
                                      const std::string& pngPath) {
  const std::string scriptPath = (folder / "plot.gp").string();
  // The unnamed stream closes at the end of this statement, so the script is completely written
  // before gnuplot opens it.
  std::ofstream(scriptPath) << script;

  std::optional<std::string> problem;
  pid_t pid = 0;
  char program[] = "gnuplot";
  std::string scriptArg = scriptPath;
  char* argv[] = {program, scriptArg.data(), nullptr};
  const int spawned = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  int status = 0;
  // WIFEXITED is false for a process ended by a signal, which is then reported as not finished.
  // The exit status is read below only after a normal exit.
  const bool finished = spawned == 0 && waitpid(pid, &status, 0) >= 0 && WIFEXITED(status);
  std::error_code ec;
  // The shell's 127 also means the program was not found.
  if (spawned != 0 || (finished && WEXITSTATUS(status) == 127)) {
    problem = "gnuplot is not installed (Debian package gnuplot-nox); no plot was drawn";
  } else if (!finished) {
    problem = "gnuplot did not finish";
  } else if (WEXITSTATUS(status) != 0 || !fs::exists(folder / "plot.png", ec)) {
    problem = "gnuplot failed to draw the plot";
  } else {
    // gnuplot draws inside the temporary folder, so a failed drawing leaves an older picture at
    // pngPath untouched.
    fs::copy_file(folder / "plot.png", pngPath, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      problem = "cannot write the plot to " + pngPath + ": " + ec.message();
    }
  }
  // Any message is already held in `problem`, so a failed removal neither replaces it nor counts
  // as a failed plot.
  fs::remove_all(folder, ec);
  return problem;
}

// Creates the folder as well as naming it. The caller must pass it on to RunGnuplot, which removes
// it.
std::optional<fs::path> PlotFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "scrapline-plot-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    return std::nullopt;
  }
  return fs::path(pattern);
}

}  // namespace

std::optional<std::string> PlotResults(const std::vector<SeedResult>& results,
                                       const std::string& pngPath) {
  if (results.empty()) {
    return std::string("there is nothing to plot");
  }
  const std::optional<fs::path> folder = PlotFolder();
  if (!folder) {
    return std::string("no temporary folder for the plot");
  }
  WriteData(*folder, results);
  return RunGnuplot(*folder, Script(*folder, results), pngPath);
}

std::optional<std::string> PlotRun(const SimulationRun& run, const std::string& pngPath) {
  if (!run.variants) {
    // A run without variants keeps its seeds in the first entry. An empty run becomes an empty
    // list, so PlotResults gives the message for it.
    return PlotResults(run.runs.empty() ? std::vector<SeedResult>{} : run.runs.front().results,
                       pngPath);
  }
  if (run.runs.empty()) {
    return std::string("there is nothing to plot");
  }
  const std::optional<fs::path> folder = PlotFolder();
  if (!folder) {
    return std::string("no temporary folder for the plot");
  }
  WriteVariantData(*folder, run);
  return RunGnuplot(*folder, VariantScript(*folder, run.runs.size()), pngPath);
}

}  // namespace app
