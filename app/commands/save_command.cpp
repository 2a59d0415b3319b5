#include "app/commands/save_command.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/platform/file_lock.h"
#include "engine/platform/paths.h"
#include "engine/store/store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The default code 2 stands for refused input; callers pass 1 when writing or moving files failed.
CommandResult Refuse(const std::string& message, int code = 2) {
  CommandResult r;
  r.exitCode = code;
  r.error = "scrapline: " + message + "\n";
  return r;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The values of a save that reads cleanly, or the reason it is refused.
std::unique_ptr<engine::Store> ReadWhole(const std::string& path, std::string& problem) {
  engine::StoreOpenResult read = engine::Store::ReadCopy(path);
  if (!read.Ok()) {
    problem = read.messages.empty() ? Quoted(path) + " cannot be read" : read.messages.front();
    return nullptr;
  }
  // A read can succeed and still carry messages about bad rows. Those are refused too, since a
  // copy made from it would be incomplete.
  if (!read.messages.empty()) {
    problem = Quoted(path) + " has rows that cannot be read (" + read.messages.front() + ")";
    return nullptr;
  }
  return std::move(read.store);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent() sees through links but needs both files to exist. Comparing the resolved paths
  // covers a file not yet there, so "dir/../a" and "a" still match when `dir` exists.
  return fs::equivalent(a, b, ec) || fs::weakly_canonical(a, ec).lexically_normal() ==
                                         fs::weakly_canonical(b, ec).lexically_normal();
}

}  // namespace

// Import must lock the same name as a running game, so the rule is kept in this one place:
// "a.save" gives "a.save.lock".
std::string SaveLockPath(const std::string& savePath) {
  return savePath + ".lock";
}

CommandResult SaveExport(const std::string& savePath, const std::string& file) {
  if (SameFile(savePath, file)) {
    return Refuse("nothing exported: the target is the save itself");
  }
  std::error_code ec;
  if (fs::exists(file, ec)) {
    return Refuse("nothing exported: " + Quoted(file) + " already exists");
  }
  std::string problem;
  std::unique_ptr<engine::Store> save = ReadWhole(savePath, problem);
  if (!save) {
    return Refuse("nothing exported: " + problem);
  }
  // WriteNewFile returns a text only on failure; an empty optional means the file was written.
  if (std::optional<std::string> failed = engine::Store::WriteNewFile(file, *save)) {
    return Refuse("nothing exported: " + *failed, 1);
  }
  CommandResult r;
  r.output = "exported " + std::to_string(save->Keys().size()) + " keys from " + Quoted(savePath) +
             " to " + Quoted(file) + "\n";
  return r;
}

CommandResult SaveImport(const std::string& savePath, const std::string& file) {
  if (SameFile(savePath, file)) {
    return Refuse("nothing imported: the file is the save itself");
  }
  std::string problem;
  std::unique_ptr<engine::Store> incoming = ReadWhole(file, problem);
  if (!incoming) {
    return Refuse("nothing imported: " + problem);
  }

  std::error_code ec;
  const fs::path folder = fs::path(savePath).parent_path();
  std::string folderError;
  if (!folder.empty() && !engine::MakePrivateFolders(folder.string(), folderError)) {
    return Refuse("nothing imported: " + folderError, 1);
  }
  bool held = false;
  std::string lockError;
  const std::unique_ptr<engine::FileLock> lock =
      engine::FileLock::TryLock(SaveLockPath(savePath), held, lockError);
  if (!lock) {
    return Refuse(held ? "nothing imported: the save " + Quoted(savePath) +
                             " is in use by a running game; close the game first"
                       : "nothing imported: " + lockError);
  }

  // What an import killed before it ended left behind goes first: none runs but this one.
  (void)engine::Store::RemoveImportLeftovers(savePath);
  // The new save is written and checked beside the old one before anything is moved.
  const std::string fresh = engine::Store::ImportName(savePath, getpid());
  if (std::optional<std::string> failed = engine::Store::WriteNewFile(fresh, *incoming)) {
    return Refuse("nothing imported: " + *failed, 1);
  }
  std::string aside;
  if (fs::exists(savePath, ec)) {
    std::string moveError;
    std::optional<std::string> moved =
        engine::Store::MoveAside(savePath, ".before-import-", moveError);
    if (!moved) {
      fs::remove(fresh, ec);
      return Refuse("nothing imported: the old save cannot be kept aside (" + moveError + ")", 1);
    }
    aside = *moved;
    // The old save may have come with its log (a game that was killed): folded in, the copy
    // kept aside is one file. Should that fail, the log files stay with it, which is sound.
    (void)engine::Store::FoldIntoFile(aside);
  }
  fs::rename(fresh, savePath, ec);
  if (ec) {
    const std::string reason = ec.message();
    if (!aside.empty()) {
      // Put the old save back where it was, with the files that travelled with it.
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(aside + suffix, ignored)) {
          fs::rename(aside + suffix, savePath + suffix, ignored);
        }
      }
    }
    fs::remove(fresh, ec);
    return Refuse("nothing imported: the new save cannot be put in place (" + reason + ")", 1);
  }
  CommandResult r;
  r.output = "imported " + std::to_string(incoming->Keys().size()) + " keys from " + Quoted(file) +
             " into " + Quoted(savePath) +
             (aside.empty() ? "" : "; the old save is kept at " + Quoted(aside)) + "\n";
  return r;
}

}  // namespace app
