/*
 * Turns the command line into one job and returns its exit code. Help and version requests are
 * answered first; then the common options are taken out, the log file is set, and the first word
 * left picks the command. Words that match no command go on to the game. Failures reported here
 * exit with 2 when the command line is wrong and with 1 when the work could not be done, while a
 * command that ran supplies its own code.
 */
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/commands/check_data_command.h"
#include "app/commands/prefs_command.h"
#include "app/commands/save_command.h"
#include "app/game_paths.h"
#include "app/game_session.h"
#ifdef __EMSCRIPTEN__
#include "app/web/web_loop.h"
#else
#include "app/simulate/simulate_command.h"
#endif
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/store/store.h"

namespace {

// One literal built from adjacent pieces, so every line needs its own \n. Defaults such as 540x960
// are typed in here and must follow the code that sets them.
constexpr const char* HELP =
    "usage: scrapline [options]            play the game\n"
    "       scrapline prefs dump           print every stored key as JSON\n"
    "       scrapline prefs set KEY int|float|text VALUE\n"
    "                                      write one stored value\n"
    "       scrapline check-data [DIR]     check every scene, template and sound file\n"
    "       scrapline simulate --save PROFILE --seeds N --seconds S [--jobs J]\n"
    "                          [--csv FILE] [--plot FILE.png]\n"
    "                                      run N normal battles (seeds 1..N) headless from\n"
    "                                      a copy of PROFILE (never written), each up to S\n"
    "                                      game seconds or its loss; prints a CSV row per\n"
    "                                      cleared stage and a summary per seed and overall\n"
    "           [--set FILE:PLACE=V1,V2,...]... [--variant DIR]...\n"
    "                                      the same battles on variants of the data: a\n"
    "                                      field (named as check-data names places) at each\n"
    "                                      value, a grid for several --set, or whole data\n"
    "                                      folders; a summary row per variant\n"
    "           [--seed-range A:B] [--pick K] [--check]\n"
    "                                      seeds A..B only, printed as a shard for merge;\n"
    "                                      only the K-th variant; check and list the\n"
    "                                      variants without a battle\n"
    "       scrapline simulate merge FILE... [--csv FILE] [--plot FILE.png]\n"
    "                                      join shards into the output of one run\n"
    "       scrapline save export FILE     write a checked copy of the save to FILE\n"
    "       scrapline save import FILE     replace the save by FILE (refused while a game\n"
    "                                      runs on it); the old save is kept aside\n"
    "\n"
    "options:\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "  --save PATH         the save file (default: $XDG_DATA_HOME/scrapline/scrapline.db)\n"
    "  --data DIR          the scene data folder (default: found beside the program)\n"
    "  --seed N            seed the random generator\n"
    "  --log FILE          also write diagnostic lines to FILE\n"
    "  --headless          no window and no sound; frames of 1/60 s as fast as possible\n"
    "  --frames N          stop after N frames\n"
    "  --seconds S         stop after S seconds of game time (the run's, not a battle's speed)\n"
    "  --window WxH        window size in pixels (default 540x960)\n"
    "  --time-scale X      fast-forward game time X times\n"
    "  --script FILE       play the input script FILE\n"
    "  --watch             reload changed scenes, templates and sounds while playing\n"
    "\n"
    "F3 in the window shows the developer overlay.\n";

#ifndef __EMSCRIPTEN__
// The problems check-data finds in a folder, without its closing count (for simulate).
std::vector<std::string> CheckedData(const std::string& dataDir) {
  // Only the error text is used, one problem per line; the exit code is not looked at, so the
  // returned list alone carries the verdict.
  const app::CommandResult result = app::CheckData(dataDir);
  std::vector<std::string> problems;
  std::istringstream lines(result.error);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test: a problem that mentions "check-data: " further on is kept.
    if (line.rfind("check-data: ", 0) != 0) {
      problems.push_back(line);
    }
  }
  return problems;
}
#endif

int Fail(const std::string& message, int code = 2) {
  std::cerr << "scrapline: " << message << "\n";
  return code;
}

int RunPrefs(std::vector<std::string> args, const app::CommonOptions& common) {
  if (args.empty()) {
    return Fail("prefs needs 'dump' or 'set' (see --help)");
  }
  // The counts include the subcommand itself: "set KEY int 5" is four words. Extra words after
  // dump are refused rather than ignored.
  const bool dump = args[0] == "dump" && args.size() == 1;
  const bool set = args[0] == "set" && args.size() == 4;
  if (!dump && !set) {
    return Fail("usage: scrapline prefs dump | prefs set KEY int|float|text VALUE");
  }
  const std::string path = common.savePath.value_or(app::GameStorePath());
  // A dump only looks: it neither creates nor repairs nor moves the file. A set writes, so it
  // waits for no running game: the game would overwrite the value with its own.
  engine::StoreOpenOptions options;
  // Past the usage check exactly one of dump and set is true, so a store is opened either
  // read-only or exclusive, never both.
  options.readOnly = dump;
  options.exclusive = set;
  engine::StoreOpenResult opened = engine::Store::Open(path, options);
  if (!opened.Ok()) {
    switch (opened.failure) {
      case engine::StoreOpenFailure::InUse:
        // The text can name "prefs set" outright because only a set asks for the exclusive hold.
        return Fail("prefs set: the save file " + path +
                        " is in use by a running game; close it first. Nothing was changed",
                    1);
      case engine::StoreOpenFailure::Damaged:
        return Fail("prefs " + args[0] + ": the save file " + path +
                        " is damaged and cannot be read; it was left as it is (the game moves "
                        "it aside when it starts)",
                    1);
      default:
        return Fail("cannot open the save file " + path, 1);
    }
  }
  // args[1] to args[3] exist here, since set is true only with four words.
  app::CommandResult result = dump ? app::PrefsDump(*opened.store)
                                   : app::PrefsSet(*opened.store, args[1], args[2], args[3]);
  // Results and messages go to separate streams, so a dump can be piped as plain JSON while errors
  // still reach the terminal.
  std::cout << result.output;
  std::cerr << result.error;
  return result.exitCode;
}

int RunSave(const std::vector<std::string>& args, const app::CommonOptions& common) {
  // The size is tested first, so args[0] is never read from an empty list.
  if (args.size() != 2 || (args[0] != "export" && args[0] != "import")) {
    return Fail("usage: scrapline save export FILE | save import FILE [--save PATH]");
  }
  const std::string path = common.savePath.value_or(app::GameStorePath());
  // Unlike RunPrefs, no store is opened here; both calls get the path of the save and do their own
  // opening.
  const app::CommandResult result =
      args[0] == "export" ? app::SaveExport(path, args[1]) : app::SaveImport(path, args[1]);
  std::cout << result.output;
  std::cerr << result.error;
  return result.exitCode;
}

}  // namespace

// Kept whole: one case per command of the program, each a short call.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Every word is looked at before any parsing, so "--help" wins wherever it stands, even after a
  // command or beside a malformed option, and no save or log file is touched.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(HELP, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("scrapline %s\n", SCRAPLINE_VERSION);
      return 0;
    }
  }

  app::CommonOptions common;
  std::string error;
  // This has to run before the command is looked for: with the common options gone, "--save a.db
  // prefs dump" leaves "prefs" at args[0], where the tests below expect it.
  if (!app::TakeCommonOptions(args, common, error)) {
    return Fail(error);
  }
  // Set before any command starts, so that what the command logs reaches the file too.
  if (common.logFile && !engine::SetLogFile(*common.logFile)) {
    return Fail("cannot write the log file " + *common.logFile, 1);
  }

  // Without this check the words would fall through to the game, or in the case of prefs and save
  // run on the browser's file. check-data is not listed and still works there.
  if (app::WEB_BUILD && !args.empty() &&
      (args[0] == "prefs" || args[0] == "save" || args[0] == "simulate")) {
    return Fail(args[0] + " is not available in the web build: use the desktop program");
  }
  if (!args.empty() && args[0] == "prefs") {
    return RunPrefs(std::vector<std::string>(args.begin() + 1, args.end()), common);
  }
  if (!args.empty() && args[0] == "save") {
    return RunSave(std::vector<std::string>(args.begin() + 1, args.end()), common);
  }
  if (!args.empty() && args[0] == "check-data") {
    return app::RunCheckDataCommand(argv[0], common,
                                    std::vector<std::string>(args.begin() + 1, args.end()));
  }
#ifndef __EMSCRIPTEN__
  // Must come before the plain simulate case, which would otherwise hand "merge" to
  // ParseSimulateOptions as an option.
  if (args.size() > 1 && args[0] == "simulate" && args[1] == "merge") {
    return app::RunSimulateMerge(std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (!args.empty() && args[0] == "simulate") {
    app::SimulateOptions options;
    if (!app::ParseSimulateOptions(std::vector<std::string>(args.begin() + 1, args.end()), options,
                                   error)) {
      return Fail(error);
    }
    // A check of the variants plays no battle, so it alone may go without a profile.
    if (!common.savePath && !options.checkOnly) {
      return Fail("simulate needs --save PROFILE");
    }
    const engine::PathResult data = app::FindGameDataDir(argv[0], common.dataDir);
    if (!data.Ok()) {
      return Fail(data.message, 1);
    }
    // The fallback is reached only with checkOnly set, as the test above has turned away every
    // other run without a path. CheckedData is passed as a function for RunSimulate to call on a
    // data folder.
    return app::RunSimulate(common.savePath.value_or(""), data.path, options, CheckedData);
  }
  // A mistyped command also ends up here: "prfs dump" is left over by ParseRunOptions, and the
  // game refuses it as unknown option 'prfs' with exit code 2.
  return app::RunGame(argv[0], common, args);
#else
  return app::StartWebGame(argv[0], common, args);
#endif
}
