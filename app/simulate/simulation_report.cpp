/*
 * Turns the results of battles into text: CSV lines, "# " summary lines and the progress message.
 * Small helpers format one row, one battle or one group of battles, and the public functions loop
 * over seeds and variants around them, so plain and variant output share their wording. Nothing
 * here keeps state or writes to a stream; callers get strings.
 */
#include "app/simulate/simulation_report.h"

#include <cmath>
#include <cstdio>

namespace app {
namespace {

// snprintf cuts a text that would not fit the buffer rather than running past it.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

namespace {

// Both CSV headers, in StageCsv and RunCsv, must list their columns in this order.
std::string CsvRow(const StageRow& row) {
  return std::to_string(row.seed) + "," + std::to_string(row.stage) + "," +
         Format("%.2f", row.seconds) + "," + std::to_string(row.coins) + "," +
         std::to_string(row.gems) + "," + std::to_string(row.turretsBroken) + "\n";
}

// "stage reached 4, 1777.2 coins per minute, lost after 44.77 s", or why it did not run.
std::string SeedText(const SeedResult& r) {
  if (!r.error.empty()) {
    return "not run: " + r.error;
  }
  return "stage reached " + std::to_string(r.stageReached) + ", " +
         Format("%.1f", CoinsPerMinute(r)) + " coins per minute, " +
         (r.lost ? "lost after " : "held out for ") + Format("%.2f", r.seconds) + " s";
}

// "3 battles, mean stage reached 4.00, ...": the means sum the seeds in seed order.
std::string OverallText(const std::vector<SeedResult>& results) {
  // Floating-point sums depend on their order, so the results must come in seed order for a merged
  // run to print the same means as a direct one.
  double stages = 0.0, perMinute = 0.0, lossSeconds = 0.0;
  int runs = 0, losses = 0, failed = 0;
  for (const SeedResult& r : results) {
    if (!r.error.empty()) {
      ++failed;
      // A failed battle stays out of every mean: stages 4 and 5 plus one failure give "2 battles,
      // mean stage reached 4.50" and end in "1 not run".
      continue;
    }
    ++runs;
    stages += r.stageReached;
    perMinute += CoinsPerMinute(r);
    if (r.lost) {
      ++losses;
      // Averaged over losses, not battles: losses at 40 s and 50 s and one battle held out give
      // 45.00. The guards on runs and losses below prevent a division by zero.
      lossSeconds += r.seconds;
    }
  }
  std::string out = std::to_string(runs) + (runs == 1 ? " battle" : " battles");
  if (runs > 0) {
    out += ", mean stage reached " + Format("%.2f", stages / runs) + ", mean " +
           Format("%.1f", perMinute / runs) + " coins per minute, " + std::to_string(losses) +
           (losses == 1 ? " loss" : " losses");
    if (losses > 0) {
      out += ", mean time to the loss " + Format("%.2f", lossSeconds / losses) + " s";
    }
  }
  if (failed > 0) {
    out += ", " + std::to_string(failed) + " not run";
  }
  return out;
}

}  // namespace

std::string StageCsv(const std::vector<SeedResult>& results) {
  std::string out = "seed,stage,seconds,coins,gems,turrets_broken\n";
  for (const SeedResult& r : results) {
    // A battle without rows adds no line, so a seed can be absent from the CSV and still appear in
    // the summary.
    for (const StageRow& row : r.rows) {
      out += CsvRow(row);
    }
  }
  return out;
}

double CoinsPerMinute(const SeedResult& r) {
  // 300 coins in 90 s give 300 * 60 / 90 = 200 per minute.
  return r.seconds > 0.0 ? static_cast<double>(r.coins) * 60.0 / r.seconds : 0.0;
}

std::string Summary(const std::vector<SeedResult>& results) {
  std::string out;
  for (const SeedResult& r : results) {
    out += "# seed " + std::to_string(r.seed) + ": " + SeedText(r) + "\n";
  }
  return out + "# overall: " + OverallText(results) + "\n";
}

std::string RunCsv(const SimulationRun& run) {
  // Without variants only the first run is reported, and an empty list still gives the header
  // line.
  if (!run.variants) {
    return run.runs.empty() ? StageCsv({}) : StageCsv(run.runs.front().results);
  }
  std::string out = "variant,seed,stage,seconds,coins,gems,turrets_broken\n";
  for (const VariantRun& v : run.runs) {
    for (const SeedResult& r : v.results) {
      for (const StageRow& row : r.rows) {
        out += std::to_string(v.number) + "," + CsvRow(row);
      }
    }
  }
  return out;
}

std::string RunSummary(const SimulationRun& run) {
  if (!run.variants) {
    return run.runs.empty() ? Summary({}) : Summary(run.runs.front().results);
  }
  std::string out;
  for (const VariantRun& v : run.runs) {
    for (const SeedResult& r : v.results) {
      out += "# variant " + std::to_string(v.number) + " seed " + std::to_string(r.seed) + ": " +
             SeedText(r) + "\n";
    }
  }
  // A second pass, so the rows that compare variants stand together after all the battle lines.
  for (const VariantRun& v : run.runs) {
    out += "# variant " + std::to_string(v.number) + " (" + v.label +
           "): " + OverallText(v.results) + "\n";
  }
  return out;
}

std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds) {
  std::string out = std::to_string(done) + " of " + std::to_string(total) + " battles done";
  // No pace is known before the first battle ends, and dividing by 0 is avoided. Stopping at done
  // >= total also keeps the unsigned total - done from wrapping.
  if (done == 0 || done >= total) {
    return out;
  }
  // Mean time per battle times the battles left: 10 of 40 done after 20.3 s gives 2.03 * 30 =
  // 60.9, rounded up to 61 and shown as "1 min 1 s".
  const double left =
      elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done);
  const auto seconds = static_cast<long long>(std::ceil(left));
  out += ", about ";
  if (seconds >= 3600) {
    // Seconds are dropped from an hour up: 3725 leaves 125 after the hour, shown as "1 h 2 min".
    out += std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
  } else if (seconds >= 60) {
    out += std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  } else {
    out += std::to_string(seconds) + " s";
  }
  return out + " left";
}

}  // namespace app
