/*
 * Runs the data checks from general to specific and turns their shared report into text and an
 * exit code. Later checks run only while the report is still empty, since they build on what the
 * earlier ones read. CheckData itself prints nothing, so its result can be examined without
 * capturing the streams; RunCheckData does the printing.
 */
#include "app/commands/check_data_command.h"

#include <cstdio>

#include "app/commands/battle_data_rules.h"
#include "app/commands/game_data_rules.h"
#include "app/world/game_world.h"
#include "engine/audio/clip_files.h"
#include "engine/core/scene/data_check.h"

namespace app {

CommandResult CheckData(const std::string& dataDir) {
  CommandResult result;
  int files = 0;
  engine::DataReport report = engine::CheckDataDir(dataDir, &files, {FIRST_SCENE, METAL_SCENE});
  std::vector<engine::NamedClip> clips;
  int clipFiles = 0;
  report.Append(engine::ReadClipFiles(dataDir, clips, &clipFiles));
  files += clipFiles;
  // The comparison needs the clips read just above, so it waits until both the data and the clip
  // files gave no problem.
  if (report.Ok()) {
    report.Append(engine::ReportUnplayedClips(dataDir, clips));
  }
  // The game's own rules read files the checks above found sound.
  std::vector<std::string> notes;
  // Asked again because an unplayed clip is a problem too: it alone keeps the game's rules from
  // running this time.
  if (report.Ok()) {
    report.Append(CheckGameDataRules(dataDir));
    report.Append(CheckBattleDataRules(dataDir, notes));
  }
  // Notes go to the output whether or not there are problems, and they do not touch the exit code.
  for (const std::string& note : notes) {
    result.output += note + "\n";
  }
  if (report.Ok()) {
    result.output +=
        "check-data: " + dataDir + ": " + std::to_string(files) + " files, no problems" +
        (notes.empty()
             ? std::string()
             : ", " + std::to_string(notes.size()) + (notes.size() == 1 ? " note" : " notes")) +
        "\n";
    return result;
  }
  result.exitCode = 1;
  for (const std::string& line : report.errors) {
    result.error += line + "\n";
  }
  // The report may list fewer lines than it counted. This line gives the remainder, and the
  // closing line uses the full total.
  if (report.Unlisted() > 0) {
    result.error += "... and " + std::to_string(report.Unlisted()) + " more problems\n";
  }
  result.error += "check-data: " + std::to_string(report.total) +
                  (report.total == 1 ? " problem" : " problems") + "\n";
  return result;
}

int RunCheckData(const std::string& dataDir) {
  const CommandResult result = CheckData(dataDir);
  if (!result.output.empty()) {
    std::fputs(result.output.c_str(), stdout);
  }
  if (!result.error.empty()) {
    std::fputs(result.error.c_str(), stderr);
  }
  return result.exitCode;
}

}  // namespace app
