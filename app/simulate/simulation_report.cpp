/*
 * Formats battle results as text: a CSV of the cleared stages, and a summary with a line for each
 * battle and a closing line of means. Both follow the order of the results they are given. The
 * summary and the plot's data share one coins-per-minute calculation, so their figures agree.
 */
#include "app/simulate/simulation_report.h"

#include <cstdio>

namespace app {
namespace {

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// A battle that cleared no stage adds no line, so the CSV may be the header alone.
std::string StageCsv(const std::vector<SeedResult>& results) {
  std::string out = "seed,stage,seconds,coins,gems,turrets_broken\n";
  for (const SeedResult& r : results) {
    for (const StageRow& row : r.rows) {
      out += std::to_string(row.seed) + "," + std::to_string(row.stage) + "," +
             Format("%.2f", row.seconds) + "," + std::to_string(row.coins) + "," +
             std::to_string(row.gems) + "," + std::to_string(row.turretsBroken) + "\n";
    }
  }
  return out;
}

double CoinsPerMinute(const SeedResult& r) {
  // 50 coins in 30 s make 100 per minute. The test keeps a battle of no time from dividing by
  // zero.
  return r.seconds > 0.0 ? static_cast<double>(r.coins) * 60.0 / r.seconds : 0.0;
}

std::string Summary(const std::vector<SeedResult>& results) {
  std::string out;
  double stages = 0.0, perMinute = 0.0, lossSeconds = 0.0;
  int runs = 0, losses = 0, failed = 0;
  for (const SeedResult& r : results) {
    // A failed battle is reported and counted apart, so its figures do not pull the means down.
    if (!r.error.empty()) {
      out += "# seed " + std::to_string(r.seed) + ": not run: " + r.error + "\n";
      ++failed;
      continue;
    }
    ++runs;
    stages += r.stageReached;
    // The overall figure is the mean of the battles' rates, not total coins over total time: 100
    // coins in 60 s and 20 in 30 s give (100 + 40) / 2 = 70, not 80.
    perMinute += CoinsPerMinute(r);
    out += "# seed " + std::to_string(r.seed) + ": stage reached " +
           std::to_string(r.stageReached) + ", " + Format("%.1f", CoinsPerMinute(r)) +
           " coins per minute, ";
    if (r.lost) {
      ++losses;
      lossSeconds += r.seconds;
      out += "lost after " + Format("%.2f", r.seconds) + " s\n";
    } else {
      out += "held out for " + Format("%.2f", r.seconds) + " s\n";
    }
  }
  out += "# overall: " + std::to_string(runs) + (runs == 1 ? " battle" : " battles");
  // With no finished battle there is nothing to divide by, so the line gives only the counts. The
  // mean time to the loss is likewise left out when no battle was lost.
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
  return out + "\n";
}

}  // namespace app
