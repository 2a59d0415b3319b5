#pragma once

// Private to engine/store: the SQLite file behind a Store.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WallClock;

/// One change to write: a key with its new value, or nullopt to delete it.
struct StoreChange {
  std::string_view key;
  const StoreValue* value;  ///< null deletes the key
};

class StoreFile {
 public:
  enum class Failure { None, InUse, Damaged, Unavailable };
  struct OpenResult {
    std::unique_ptr<StoreFile> file;  ///< null when the file can be neither read nor replaced
    std::map<std::string, StoreValue, std::less<>> values;
    std::vector<std::string> messages;  ///< things the player's log should say
    bool clean = false;  ///< the file was there and read as it was, nothing moved or skipped
    Failure failure = Failure::None;
    /// Read only and no file there: an empty store with no file behind it.
    bool missing = false;
    /// Where a damaged file was moved aside before a fresh store started; empty otherwise.
    std::string damagedCopy;
  };

  /// `readOnly`: look only (see StoreOpenOptions); `exclusive`: hold "<path>.lock".
  static OpenResult Open(const std::string& path, const WallClock& clock, bool readOnly,
                         bool exclusive);

  /// Reads a store file without writing, creating or moving anything. Returns why it cannot
  /// be read (missing, not a store, damaged); rows that make no sense go to `skipped`.
  static std::optional<std::string> ReadValues(
      const std::string& path, std::map<std::string, StoreValue, std::less<>>& values,
      std::vector<std::string>& skipped);

  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  /// Writes every change in one transaction; all or nothing. On failure returns the reason.
  std::optional<std::string> Commit(const std::vector<StoreChange>& changes);
  /// Copies the write-ahead log back into the file, so the next commit writes the log from its
  /// start again in the room the log already holds. Returns the reason when that fails.
  std::optional<std::string> FoldLog();
  bool IsReadOnly() const { return readOnly_; }

  /// "<path>.import-<pid>": where an import writes the new save before it takes its place.
  static std::string ImportName(const std::string& path, long pid);
  /// Removes "<path>.import-<pid>" files (and their companion files) that an import left when
  /// it ended early; call only while holding the save's lock. Returns a line per file removed.
  static std::vector<std::string> RemoveImportLeftovers(const std::string& path);
  /// Folds the companion files of a closed store file at `path` into it, so that it stands
  /// alone. Returns the reason when it cannot.
  static std::optional<std::string> FoldIntoFile(const std::string& path);

  /// The lock file was taken again at its name after it had been removed (since the last call).
  bool TakeLockRetaken() { return std::exchange(lockRetaken_, false); }

  /// Folds the log in and leaves write-ahead logging, so the file needs no companion file
  /// even when read by a program that may not write beside it.
  std::optional<std::string> StandAlone();

  /// "<path>.damaged-YYYYMMDD-HHMMSS" for the moment `clock` reads.
  static std::string DamagedName(const std::string& path, const WallClock& clock);
  /// "<path><tag>YYYYMMDD-HHMMSS" for the moment `clock` reads.
  static std::string StampedName(const std::string& path, std::string_view tag,
                                 const WallClock& clock);

  /// Moves path and its companion files to a free name `base` or "<base>-n"; returns where
  /// it went, or nullopt with the reason in `error`.
  static std::optional<std::string> MoveAside(const std::string& path, const std::string& base,
                                              std::string& error);

 private:
  StoreFile(sqlite3* db, int lockFd, bool readOnly);
  bool Prepare(std::string& error);
  /// Whether the lock still holds the file named "<path>.lock"; when that file was removed or
  /// replaced, takes the lock at the name again, or says why saving must stop.
  std::optional<std::string> CheckLock();

  sqlite3* db_ = nullptr;
  int lockFd_ = -1;  ///< the exclusive lock on "<path>.lock", or -1
  std::string lockPath_;
  bool lockRetaken_ = false;
  bool readOnly_ = false;
  /// Steps a statement that returns no rows; false when it fails (see sqlite3_errmsg).
  bool RunOnce(sqlite3_stmt* stmt);

  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

}  // namespace engine
