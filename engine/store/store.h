#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/changed_keys.h"
#include "engine/store/store_value.h"

namespace engine {

class StoreFile;
class Store;
struct StoreChange;
class WallClock;

/// How Store::Open treats the file.
struct StoreOpenOptions {
  /// Look only: the file and its folder are neither created nor changed nor moved aside; a
  /// missing file reads as an empty store and a damaged one is refused (`Damaged`). Writes to
  /// a read-only store stay in memory.
  bool readOnly = false;
  /// Hold an exclusive lock on the save ("<path>.lock") for the store's life, so a second
  /// program writing the same save is refused (`InUse`) instead of overwriting its keys.
  bool exclusive = false;
  /// Names the moment in the name of a damaged file moved aside (the system clock when null).
  const WallClock* clock = nullptr;
};

/// Why Store::Open gave no store.
enum class StoreOpenFailure { None, InUse, Damaged, Unavailable };

/// What Store::Open gives back: the store, and every message worth telling (a damaged file
/// moved aside, rows skipped). The messages have already gone to the log.
struct StoreOpenResult {
  /// Null only when the file can be neither read nor replaced (a folder that cannot be
  /// created, no permission, the save locked by another copy); messages say why.
  std::unique_ptr<Store> store;
  std::vector<std::string> messages;
  StoreOpenFailure failure = StoreOpenFailure::None;
  /// The file was there and was read as it was: nothing moved aside, no row skipped.
  bool clean = false;
  /// Where a damaged file was moved aside before a fresh store started; empty otherwise.
  std::string damagedCopy;

  bool Ok() const { return store != nullptr; }
};

/// The game's key-value store: 32-bit integers, 32-bit floats and texts under text keys.
///
/// Reads and writes work on memory and are visible at once. Changed keys are written to the
/// file in one transaction by Tick (at most every COMMIT_INTERVAL_SECONDS), by Flush, and by
/// the destructor, so a crash loses at most the last fraction of a second and the file always
/// holds some whole commit. A key holds one kind at a time: reading it as another kind reads
/// that kind's default, writing another kind replaces it.
class Store {
 public:
  static constexpr double COMMIT_INTERVAL_SECONDS = 0.25;

  /// Opens the store file at path, creating it and its folder when missing. A file that is not
  /// a readable store is moved aside to "<path>.damaged-YYYYMMDD-HHMMSS" (never deleted) and a
  /// fresh store is started. `clock` names the moment in that file name (the system clock when
  /// null).
  /// A new folder is made 0700 and a new file 0600: the save is the player's alone.
  static StoreOpenResult Open(const std::string& path, const WallClock* clock = nullptr);
  static StoreOpenResult Open(const std::string& path, const StoreOpenOptions& options);

  /// A store that lives only in memory (tests, or when no file can be used).
  static std::unique_ptr<Store> InMemory();

  /// An in-memory store holding a copy of the file's values; the file is only read, never
  /// written, created or moved. No store, with the reason in `messages`, when the file is
  /// missing, damaged or not a store; skipped rows are named in `messages` too.
  static StoreOpenResult ReadCopy(const std::string& path);

  /// Writes a new store file at `path` (which must not exist yet) holding exactly the values
  /// of `from`, and checks it by reading it back. On failure returns the reason and leaves no
  /// file behind.
  static std::optional<std::string> WriteNewFile(const std::string& path, const Store& from);

  /// Moves the store file at `path` and its companion files aside to
  /// "<path><tag>YYYYMMDD-HHMMSS" (or that name with "-n" when taken); returns the new name,
  /// or nullopt with the reason in `error`.
  static std::optional<std::string> MoveAside(const std::string& path, std::string_view tag,
                                              std::string& error, const WallClock* clock = nullptr);

  /// "<path>.backup-<n>": 1 is the newest rolling copy.
  static std::string BackupName(const std::string& path, int n);

  /// "<path>.import-<pid>": where an import writes the new save before it takes its place.
  static std::string ImportName(const std::string& path, long pid);
  /// Removes the "<path>.import-<pid>" files (with their companion files) that an import
  /// left when it was killed. Call only while holding the save's lock, which every import
  /// holds while it writes; opening a store with `exclusive` does this by itself. Returns a
  /// line per file removed.
  static std::vector<std::string> RemoveImportLeftovers(const std::string& path);
  /// Folds the companion files (the write-ahead log and its index) of a store file nobody
  /// has open into the file, so that it stands alone. Returns the reason when it cannot.
  static std::optional<std::string> FoldIntoFile(const std::string& path);

  /// Keeps rolling copies of the file beside it: commits what is pending, folds the
  /// write-ahead log into the file, then copies the file to BackupName(path, 1) after moving
  /// the older copies up by one; the copy beyond `keep` drops out. Returns the reason when no
  /// copy was made; the older copies are then as they were.
  ///
  /// `firstRun`, when given, holds the values a first run writes. A store holding nothing
  /// but those makes no copy while the newest copy holds more keys: a fresh store, started
  /// after the save was found damaged, never pushes the player's progress out of the copies.
  std::optional<std::string> KeepBackup(int keep, const Store* firstRun = nullptr);

  /// Where a damaged file was moved aside when this store was opened; empty when none was.
  const std::string& DamagedCopy() const { return damagedCopy_; }

  /// Commits what is left; clears Current() when it points here.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool HasKey(std::string_view key) const;
  /// 0 when absent or not an integer.
  int32_t GetInt(std::string_view key) const;
  /// 0.0f when absent or not a float.
  float GetFloat(std::string_view key) const;
  /// "" when absent or not a text.
  std::string GetString(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// Returns whether the key was present.
  bool DeleteKey(std::string_view key);

  /// Hands over the keys changed (set to another value or deleted) since the last call, each
  /// once, in the order they first changed; `into` is cleared first and the store starts a new
  /// list (a steady rhythm of the same keys allocates nothing).
  void TakeChanges(ChangedKeys& into);

  /// Every key with its kind and value, sorted by key (byte order).
  std::vector<StoreEntry> Keys() const;

  /// Commits every change now. When the file refuses the write (a full disk, say), the log
  /// beside the file is folded back into it and the write tried once more. Returns false (and
  /// keeps the changes for the next try) when that fails too; the first failure of a series
  /// goes to the log, and the return to saving too.
  bool Flush();

  /// The last commit failed: changes are being kept in memory only.
  bool IsSaveFailing() const { return saveFailing_; }
  /// Changed keys not yet in the file.
  std::size_t UnsavedChangeCount() const { return dirty_.size(); }
  /// Why the last commit failed; empty while saving works.
  const std::string& SaveFailureReason() const { return saveFailureReason_; }

  /// For tests of a full disk: consulted before every commit attempt; a reason it returns
  /// fails that attempt as the file would. Null (the default) lets every attempt through.
  using CommitFault = std::function<std::optional<std::string>()>;
  void SetCommitFault(CommitFault fault) { commitFault_ = std::move(fault); }

  /// Call once per frame with a monotonic clock in real seconds (not scaled game time): commits
  /// when something changed and at least COMMIT_INTERVAL_SECONDS passed since the last commit.
  void Tick(double nowSeconds);

  /// Whether some change is not yet in the file.
  bool HasUncommittedChanges() const { return !dirty_.empty(); }
  /// The file behind the store; empty for an in-memory store.
  const std::string& Path() const { return path_; }

  /// The store the game reads and writes. Setting none and then reading is a programmer's
  /// mistake: it asserts in debug builds and uses a throw-away in-memory store otherwise.
  static Store& Current();
  static bool HasCurrent();
  /// Does not take ownership; pass nullptr to clear.
  static void SetCurrent(Store* store);

 private:
  Store(std::string path, std::unique_ptr<StoreFile> file,
        std::map<std::string, StoreValue, std::less<>> values);

  void Set(std::string_view key, StoreValue value);
  /// Every key of this store is in `values`, with the same value.
  bool HoldsOnly(const Store& values) const;
  const StoreValue* Find(std::string_view key) const;
  std::optional<std::string> CommitOnce(const std::vector<StoreChange>& changes);

  std::string path_;
  std::unique_ptr<StoreFile> file_;
  std::map<std::string, StoreValue, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool hasCommitted_ = false;
  double lastCommitSeconds_ = 0.0;
  bool saveFailing_ = false;
  std::string saveFailureReason_;
  CommitFault commitFault_;
  ChangedKeys changes_;
  std::string damagedCopy_;
};

}  // namespace engine
