/*
 * Turns battle results into a PNG by writing two data files and a gnuplot script to a fresh
 * temporary folder, running gnuplot on the script and copying the picture out. The script names
 * the data files and picks their blocks by position, so the script builder and the data writer
 * must change together. The data and the script have to be complete before the child process
 * starts, and the folder goes last, once the picture is copied or the failure noted.
 */
#include "app/simulate/gnuplot_plot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/simulate/simulation_report.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// The results must not be empty: size() - 1 is unsigned and would wrap to a huge index.
// PlotResults turns an empty list away first.
std::string Script(const fs::path& folder, const std::vector<SeedResult>& results) {
  const std::string dir = folder.string();
  std::string s;
  s += "set terminal pngcairo size 1000,800 font 'sans,11'\n";
  s += "set output '" + dir + "/plot.png'\n";
  s += "set multiplot layout 2,1 title 'Balance simulation'\n";
  s += "set title 'Stage over game time'\nset xlabel 'game seconds'\nset ylabel 'stage'\n";
  s += "set key outside right\nset grid\n";
  // One line per data block: four results give i=0:3, and columnheader(1) takes the block's quoted
  // first line as the legend entry.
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
    // The line starts at the first stage cleared, or at the stage reached if none was. Clearing
    // stage 1 at 10 s and stage 2 at 25 s gives the points 0 1, 10 2 and 25 3.
    const int32_t first = r.rows.empty() ? r.stageReached : r.rows.front().stage;
    stages << "0 " << first << "\n";
    for (const StageRow& row : r.rows) {
      stages << row.seconds << " " << row.stage + 1 << "\n";
    }
    // The last point carries the final step on to the end of the battle. The two blank lines close
    // the block, which is what gnuplot's index counts.
    stages << r.seconds << " " << r.stageReached << "\n\n\n";
  }
  std::ofstream coins(folder / "coins.dat");
  for (const SeedResult& r : results) {
    coins << r.seed << " " << CoinsPerMinute(r) << "\n";
  }
}

}  // namespace

std::optional<std::string> PlotResults(const std::vector<SeedResult>& results,
                                       const std::string& pngPath) {
  if (results.empty()) {
    return std::string("there is nothing to plot");
  }
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "scrapline-plot-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X characters, so pattern must be writable and
  // holds the usable path only after this call.
  if (ec || !mkdtemp(pattern.data())) {
    return std::string("no temporary folder for the plot");
  }
  const fs::path folder = pattern;
  WriteData(folder, results);
  const std::string scriptPath = (folder / "plot.gp").string();
  // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
  // closed before gnuplot reads it.
  std::ofstream(scriptPath) << Script(folder, results);

  std::optional<std::string> problem;
  pid_t pid = 0;
  char program[] = "gnuplot";
  std::string scriptArg = scriptPath;
  char* argv[] = {program, scriptArg.data(), nullptr};
  const int spawned = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  int status = 0;
  // The order matters: there is a child to wait for only if the spawn worked, and status means
  // something only after waitpid succeeded.
  const bool finished = spawned == 0 && waitpid(pid, &status, 0) >= 0 && WIFEXITED(status);
  // The shell's 127 also means the program was not found.
  if (spawned != 0 || (finished && WEXITSTATUS(status) == 127)) {
    problem = "gnuplot is not installed (Debian package gnuplot-nox); no plot was drawn";
  } else if (!finished) {
    problem = "gnuplot did not finish";
  } else if (WEXITSTATUS(status) != 0 || !fs::exists(folder / "plot.png", ec)) {
    problem = "gnuplot failed to draw the plot";
  } else {
    fs::copy_file(folder / "plot.png", pngPath, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      problem = "cannot write the plot to " + pngPath + ": " + ec.message();
    }
  }
  fs::remove_all(folder, ec);
  return problem;
}

}  // namespace app
