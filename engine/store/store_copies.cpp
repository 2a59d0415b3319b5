// Copies of a store file: rolling backups, checked new files, and moving a file aside.
#include <bit>
#include <filesystem>
#include <system_error>

#include "engine/platform/page_storage.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store.h"
#include "engine/store/store_file.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool SameBits(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) {
    return false;
  }
  if (const auto* f = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// Only the owner may read a save or a copy of it.
void MakePrivate(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                  ec);
}

// The empty suffix stands for the file itself. A missing companion is no error, and a failed
// removal goes unreported.
void RemoveWithCompanions(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::remove(path + suffix, ec);
  }
}

}  // namespace

std::string Store::BackupName(const std::string& path, int n) {
  return path + ".backup-" + std::to_string(n);
}

// Returns nullopt on success, otherwise the reason. Every failure after the file is opened removes
// it with its companions, so no half-made copy stays behind.
std::optional<std::string> Store::WriteNewFile(const std::string& path, const Store& from) {
  std::error_code ec;
  // An error while looking counts as "exists", so a path that cannot be examined is never written
  // to.
  if (fs::exists(path, ec) || ec) {
    return "\"" + path + "\" already exists";
  }
  // Taken once, before writing, so the check at the end compares against exactly the entries that
  // were written.
  const std::vector<StoreEntry> entries = from.Keys();
  {
    StoreOpenResult opened = Open(path);
    if (!opened.Ok()) {
      RemoveWithCompanions(path);
      return opened.messages.empty() ? "cannot write \"" + path + "\"" : opened.messages.front();
    }
    for (const StoreEntry& e : entries) {
      opened.store->Set(e.key, e.value);
    }
    if (!opened.store->Flush()) {
      // Closes the database before its files are deleted; the same holds for the failure below.
      opened.store.reset();
      RemoveWithCompanions(path);
      return "cannot write the values to \"" + path + "\"";
    }
    // Folds the log into the file and leaves write-ahead logging, so the copy is complete without
    // a "-wal" beside it.
    if (std::optional<std::string> problem = opened.store->file_->StandAlone()) {
      opened.store.reset();
      RemoveWithCompanions(path);
      return "cannot finish \"" + path + "\": " + *problem;
    }
  }
  MakePrivate(path);
  StoreOpenResult back = ReadCopy(path);
  std::string problem;
  if (!back.Ok()) {
    problem = back.messages.empty() ? "it cannot be read back" : back.messages.front();
  } else if (!back.messages.empty()) {
    // Even a readable copy fails if reading it gave a message, such as one about a skipped row.
    problem = back.messages.front();
  } else {
    const std::vector<StoreEntry> read = back.store->Keys();
    bool same = read.size() == entries.size();
    // Entries are compared by position, so both stores must list their keys in the same order.
    for (size_t i = 0; same && i < read.size(); ++i) {
      same = read[i].key == entries[i].key && SameBits(read[i].value, entries[i].value);
    }
    if (!same) {
      problem = "what was read back differs from what was written";
    }
  }
  if (!problem.empty()) {
    RemoveWithCompanions(path);
    return "the copy at \"" + path + "\" failed its check: " + problem;
  }
  return std::nullopt;
}

std::optional<std::string> Store::MoveAside(const std::string& path, std::string_view tag,
                                            std::string& error, const WallClock* clock) {
  const SystemWallClock systemClock;
  const std::string base =
      StoreFile::StampedName(path, tag, clock != nullptr ? *clock : systemClock);
  return StoreFile::MoveAside(path, base, error);
}

std::string Store::ImportName(const std::string& path, long pid) {
  return StoreFile::ImportName(path, pid);
}

std::vector<std::string> Store::RemoveImportLeftovers(const std::string& path) {
  return StoreFile::RemoveImportLeftovers(path);
}

std::optional<std::string> Store::FoldIntoFile(const std::string& path) {
  return StoreFile::FoldIntoFile(path);
}

// One-way test: each value here must be in the other store bit for bit, while that store may hold
// more. An empty store passes.
bool Store::HoldsOnly(const Store& values) const {
  for (const auto& [key, value] : values_) {
    const StoreValue* other = values.Find(key);
    if (other == nullptr || !SameBits(*other, value)) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> Store::KeepBackup(int keep, const Store* firstRun) {
  if (file_ == nullptr || keep < 1) {
    return std::string("there is no file to copy");
  }
  // Keeps a nearly empty save from pushing out good copies: with 3 first-run values here and 200
  // in copy 1, nothing is rotated.
  if (firstRun != nullptr && HoldsOnly(*firstRun)) {
    const StoreOpenResult newest = ReadCopy(BackupName(path_, 1));
    if (newest.Ok() && newest.store->values_.size() > values_.size()) {
      return "the save holds only the values of a first run and \"" + BackupName(path_, 1) +
             "\" holds more; the copies are kept as they are";
    }
  }
  // Flush comes before the fold, and both before the copy: copy_file takes only the main file, so
  // values still in the log would be absent from it.
  if (!Flush()) {
    return std::string("pending changes cannot be written");
  }
  if (std::optional<std::string> problem = file_->FoldLog()) {
    return "the log cannot be folded into the file: " + *problem;
  }
  // Copy first under a temporary name, so a failed copy leaves the older ones alone.
  const std::string fresh = path_ + ".backup-new";
  std::error_code ec;
  fs::copy_file(path_, fresh, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    fs::remove(fresh, ec);
    return "cannot copy \"" + path_ + "\": " + ec.message();
  }
  MakePrivate(fresh);
  fs::remove(BackupName(path_, keep), ec);
  // Runs from old to new so each target name is already free. With keep = 3, copy 3 is removed, 2
  // becomes 3, 1 becomes 2, and the fresh copy becomes 1. With keep = 1 the loop does nothing.
  for (int n = keep - 1; n >= 1; --n) {
    if (fs::exists(BackupName(path_, n), ec)) {
      fs::rename(BackupName(path_, n), BackupName(path_, n + 1), ec);
      if (ec) {
        return "cannot move \"" + BackupName(path_, n) + "\" up: " + ec.message();
      }
    }
  }
  fs::rename(fresh, BackupName(path_, 1), ec);
  if (ec) {
    return "cannot put the new copy in place: " + ec.message();
  }
  PersistFileWrites();
  return std::nullopt;
}

}  // namespace engine
