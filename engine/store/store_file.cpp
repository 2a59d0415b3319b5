#include "engine/store/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "engine/platform/paths.h"
#include "engine/platform/wall_clock.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr int SCHEMA_VERSION = 1;
// How long a statement waits for another program reading or writing the file.
constexpr int BUSY_TIMEOUT_MS = 2000;
// `kind` tells ReadRow which value column to read. IF NOT EXISTS lets the set-up run on every
// writable open without touching a table that is already there.
constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";
// Companion files SQLite keeps beside the database; they travel with it when it is moved.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

// The split decides what happens to the file: a writable Open moves a Damaged one aside and starts
// afresh, while an Unavailable one stays where it is and the open fails.
enum class LoadStatus { Ok, Damaged, Unavailable };

// What LoadFile found. There is no destructor: whoever called LoadFile must Close `db`, even after
// a failure, or hand it to a StoreFile. `values` may be partly filled when `status` is not Ok, so
// check the status first.
struct Load {
  LoadStatus status = LoadStatus::Ok;
  std::string reason;
  sqlite3* db = nullptr;
  std::map<std::string, StoreValue, std::less<>> values;
  std::vector<std::string> skipped;
  bool hasPrefs = false;  ///< the file has the values table (an empty file has none yet)
};

// The first finding of an integrity check, on one line: "Page 1: free space corruption".
std::string FirstProblem(const std::vector<std::string>& problems) {
  for (const std::string& row : problems) {
    std::size_t start = 0;
    while (start < row.size()) {
      std::size_t end = row.find('\n', start);
      if (end == std::string::npos) {
        end = row.size();
      }
      std::string line = row.substr(start, end - start);
      // SQLite can put a heading such as "*** in database main ***" before the findings in the
      // same row, so lines starting with "***" are passed over.
      if (!line.empty() && line.rfind("***", 0) != 0) {
        return line;
      }
      start = end + 1;
    }
  }
  return "an unreadable page";
}

// Damage means the bytes are not a store; anything else (locks, permissions, a full disk)
// is no reason to move the player's file.
LoadStatus Classify(int code) {
  // Extended result codes are switched on in LoadFile and keep the primary code in the low byte:
  // 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT. Without the mask such variants
  // would count as Unavailable.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return LoadStatus::Damaged;
    default:
      return LoadStatus::Unavailable;
  }
}

// Leaves load.db open; closing it stays with the caller of LoadFile.
void Fail(Load& load, LoadStatus status, std::string reason) {
  load.status = status;
  load.reason = std::move(reason);
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

// Runs one statement, feeding each row to onRow. Returns the SQLite code of the failure or
// SQLITE_OK.
template <class OnRow>
int Query(sqlite3* db, const char* sql, OnRow onRow) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  // Rows are handed over as they arrive, so onRow may already have run when a later step fails.
  // Callers check the returned code before using what they collected.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    onRow(stmt);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its size, since the fetch may convert the value and change its
  // length. Building the string from the size keeps zero bytes inside a text; a NULL column gives
  // an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(size));
}

// Reads one prefs row; a row that does not make sense is reported and left alone in the file.
void ReadRow(sqlite3_stmt* stmt, Load& load) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
    load.skipped.push_back("skipped a store row whose key is not a text");
    return;
  }
  std::string key = ColumnText(stmt, 0);
  const int kind = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER ? sqlite3_column_int(stmt, 1) : 0;
  const bool hasInt = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
  const sqlite3_int64 ivalue = sqlite3_column_int64(stmt, 2);
  const bool fitsInt32 = ivalue >= std::numeric_limits<int32_t>::min() &&
                         ivalue <= std::numeric_limits<int32_t>::max();
  std::optional<StoreValue> value;
  std::string problem;
  switch (static_cast<StoreKind>(kind)) {
    case StoreKind::Int:
      if (hasInt && fitsInt32) {
        value = static_cast<int32_t>(ivalue);
      } else {
        problem = "its integer is missing or beyond 32 bits";
      }
      break;
    case StoreKind::Float:
      // The bits in ivalue are exact (negative zero, NaN payloads); fvalue is for people
      // reading the file and serves when someone edited only that column.
      if (hasInt && fitsInt32) {
        value = std::bit_cast<float>(static_cast<int32_t>(ivalue));
      } else if (sqlite3_column_type(stmt, 3) == SQLITE_FLOAT) {
        value = static_cast<float>(sqlite3_column_double(stmt, 3));
      } else {
        problem = "its float is missing";
      }
      break;
    case StoreKind::Text:
      if (sqlite3_column_type(stmt, 4) != SQLITE_TEXT) {
        problem = "its text is missing";
      } else if (static_cast<std::size_t>(sqlite3_column_bytes(stmt, 4)) > MAX_STORED_TEXT_BYTES) {
        problem = "its text is longer than " + std::to_string(MAX_STORED_TEXT_BYTES) +
                  " bytes, which no value of the game needs";
      } else {
        value = ColumnText(stmt, 4);
      }
      break;
    default:
      problem = "its kind " + std::to_string(kind) + " is not int (1), float (2) or text (3)";
      break;
  }
  if (!value) {
    load.skipped.push_back("skipped store key " + Quoted(key) + ": " + problem +
                           "; the row is kept in the file");
    return;
  }
  load.values.insert_or_assign(std::move(key), std::move(*value));
}

// Column 1 of table_info is the column's name. Extra columns are accepted; only a missing one
// fails. A failed query also leaves names missing, so the caller has to look at rc before the
// returned answer.
bool HasStoreColumns(sqlite3* db, int& rc) {
  std::set<std::string> columns;
  rc = Query(db, "PRAGMA table_info(prefs)",
             [&](sqlite3_stmt* stmt) { columns.insert(ColumnText(stmt, 1)); });
  for (const char* name : {"key", "kind", "ivalue", "fvalue", "svalue"}) {
    if (!columns.contains(name)) {
      return false;
    }
  }
  return true;
}

// A new save is the player's alone: made 0600 before SQLite opens it (SQLite gives its log
// files the same mode).
bool CreatePrivateFile(const std::string& path, std::string& error) {
  // O_EXCL makes the call fail with EEXIST when the file is there, which counts as success: an
  // existing save keeps its content and its mode. The file made here is empty, which SQLite
  // accepts as a new database.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      return true;
    }
    error = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  ::close(fd);
  return true;
}

// Kept whole: the file's checks in order, each with its own message.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void LoadFile(const std::string& path, bool readOnly, Load& load) {
  if (!readOnly) {
    std::string error;
    if (!CreatePrivateFile(path, error)) {
      return Fail(load, LoadStatus::Unavailable, "cannot create it: " + error);
    }
  }
  // SQLITE_OPEN_CREATE is left out: a writable open has its file from CreatePrivateFile, and a
  // read-only one must not create any.
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(path.c_str(), &load.db, flags, nullptr);
  // The connection can be null when the open itself failed, and then only the code's general text
  // is available.
  auto sqlError = [&](int code) {
    const char* message = load.db != nullptr ? sqlite3_errmsg(load.db) : sqlite3_errstr(code);
    return std::string(message);
  };
  if (rc != SQLITE_OK) {
    return Fail(load, LoadStatus::Unavailable, "cannot open it: " + sqlError(rc));
  }
  sqlite3_extended_result_codes(load.db, 1);
  sqlite3_busy_timeout(load.db, BUSY_TIMEOUT_MS);

  bool hasPrefs = false;
  int otherTables = 0;
  // SQLite reads the file lazily, so a file that is no database usually passes the open above and
  // is first noticed by this query. That is why its failure goes through Classify.
  rc = Query(load.db, "SELECT name FROM sqlite_master WHERE type = 'table'",
             [&](sqlite3_stmt* stmt) {
               if (ColumnText(stmt, 0) == "prefs") {
                 hasPrefs = true;
               } else {
                 ++otherTables;
               }
             });
  if (rc != SQLITE_OK) {
    return Fail(load, Classify(rc), sqlError(rc));
  }
  load.hasPrefs = hasPrefs;
  // A database with other tables but no prefs belongs to something else, so no table is added to
  // it. With no tables at all it counts as a new store, and other tables beside prefs are
  // tolerated.
  if (!hasPrefs && otherTables > 0) {
    return Fail(load, LoadStatus::Damaged, "it is a database of something else");
  }
  // Every page is checked before anything is written: a damaged file is moved aside exactly
  // as it was, not after the set-up below has written into it.
  std::vector<std::string> problems;
  rc = Query(load.db, "PRAGMA quick_check",
             [&](sqlite3_stmt* stmt) { problems.push_back(ColumnText(stmt, 0)); });
  if (rc != SQLITE_OK) {
    return Fail(load, Classify(rc), sqlError(rc));
  }
  // A healthy database answers with exactly one row, "ok"; anything else is a list of findings.
  if (problems.size() != 1 || problems[0] != "ok") {
    return Fail(load, LoadStatus::Damaged, "it is damaged (" + FirstProblem(problems) + ")");
  }
  if (!hasPrefs && readOnly) {
    return;  // an empty file, as a fresh store starts: nothing to read, nothing to set up
  }
  // A new database reports 0, which passes the check below. A higher version counts as Damaged, so
  // a writable open moves that file aside instead of writing to it.
  int version = 0;
  rc = Query(load.db, "PRAGMA user_version",
             [&](sqlite3_stmt* stmt) { version = sqlite3_column_int(stmt, 0); });
  if (rc != SQLITE_OK) {
    return Fail(load, Classify(rc), sqlError(rc));
  }
  if (version > SCHEMA_VERSION) {
    return Fail(load, LoadStatus::Damaged,
                "it was written by a newer version (schema " + std::to_string(version) + ")");
  }
  if (hasPrefs) {
    // The query's own failure is judged first; otherwise a busy file would look like one with the
    // wrong columns and be moved aside.
    const bool columnsOk = HasStoreColumns(load.db, rc);
    if (rc != SQLITE_OK) {
      return Fail(load, Classify(rc), sqlError(rc));
    }
    if (!columnsOk) {
      return Fail(load, LoadStatus::Damaged, "its table has other columns");
    }

    rc = Query(load.db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs",
               [&](sqlite3_stmt* stmt) { ReadRow(stmt, load); });
    if (rc != SQLITE_OK) {
      return Fail(load, Classify(rc), sqlError(rc));
    }
  }

  if (readOnly) {
    return;
  }
  // WAL: a commit is one append to the log, so a kill mid-write leaves the last whole commit.
  // NORMAL sync keeps that guarantee against crashes of the program; only a power cut may
  // lose the most recent commits, never consistency.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", CREATE_SCHEMA,
                          "PRAGMA user_version = 1"}) {
    // The empty callback is needed because setting the journal mode returns a row of its own. The
    // version is stamped last, once the table exists.
    rc = Query(load.db, sql, [](sqlite3_stmt*) {});
    if (rc != SQLITE_OK) {
      return Fail(load, Classify(rc), sqlError(rc));
    }
  }
}

// Takes the pointer by reference and clears it, so a second Close of the same connection does
// nothing.
void Close(sqlite3*& db) {
  if (db != nullptr) {
    sqlite3_close_v2(db);
  }
  db = nullptr;
}

}  // namespace

// Finds a free name before renaming, because a rename would replace an existing target. If base is
// taken, it tries base-2, then base-3 and so on. An error while looking ends the search, since the
// loop could otherwise go on without end.
std::optional<std::string> StoreFile::MoveAside(const std::string& path, const std::string& base,
                                                std::string& error) {
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || ec; ++n) {
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // The log can hold commits that are not yet in the main file, and SQLite finds it by name, so it
  // has to carry the same new name. Left behind, it would lie beside the fresh store made at the
  // old path.
  for (const char* suffix : COMPANIONS) {
    const std::string companion = path + suffix;
    if (fs::exists(companion, ec)) {
      fs::rename(companion, target + suffix, ec);
    }
  }
  return target;
}

const char* StoreKindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Int:
      return "int";
    case StoreKind::Float:
      return "float";
    case StoreKind::Text:
      return "text";
  }
  return "?";
}

// Fields are padded with zeros (month 3 gives "03"), so names with the same path and tag sort by
// time.
std::string StoreFile::StampedName(const std::string& path, std::string_view tag,
                                   const WallClock& clock) {
  const CivilTime c = clock.Now().ToCivil();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return path + std::string(tag) + stamp;
}

std::string StoreFile::DamagedName(const std::string& path, const WallClock& clock) {
  return StampedName(path, ".damaged-", clock);
}

// Kept whole: the open steps in order (lock, file, checks, backup), each with its own outcome.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
StoreFile::OpenResult StoreFile::Open(const std::string& path, const WallClock& clock,
                                      bool readOnly, bool exclusive) {
  OpenResult result;
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (readOnly) {
    if (!fs::exists(path, ec)) {
      result.missing = true;
      return result;
    }
  } else if (!folder.empty() && !fs::is_directory(folder, ec)) {
    // Every folder made here is the player's alone; folders already there stay as they are.
    std::string folderError;
    if (!MakePrivateFolders(folder.string(), folderError)) {
      result.messages.push_back("cannot create the store folder " + Quoted(folder.string()) + ": " +
                                folderError);
      result.failure = Failure::Unavailable;
      return result;
    }
  }

  int lockFd = -1;
  if (exclusive) {
    const std::string lockPath = path + ".lock";
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
      result.messages.push_back("cannot lock the store file " + Quoted(path) + " (" +
                                std::error_code(errno, std::generic_category()).message() + ")");
      result.failure = Failure::Unavailable;
      return result;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      result.messages.push_back(
          busy ? "the store file " + Quoted(path) + " is in use by another copy of the game"
               : "cannot lock the store file " + Quoted(path) + " (" +
                     std::error_code(errno, std::generic_category()).message() + ")");
      result.failure = busy ? Failure::InUse : Failure::Unavailable;
      ::close(lockFd);
      return result;
    }
  }
  auto unlock = [&lockFd] {
    if (lockFd >= 0) {
      ::close(lockFd);
      lockFd = -1;
    }
  };
  if (lockFd >= 0) {
    // No import runs while the lock is held, so any copy one left is from an import that died.
    for (const std::string& line : RemoveImportLeftovers(path)) {
      result.messages.push_back(line);
    }
  }

  const bool existed = fs::is_regular_file(path, ec);
  Load load;
  LoadFile(path, readOnly, load);
  result.clean = existed && load.status == LoadStatus::Ok && load.skipped.empty();
  if (load.status == LoadStatus::Damaged && readOnly) {
    Close(load.db);
    result.messages.push_back("store file " + Quoted(path) + " cannot be read (" + load.reason +
                              "); it is left as it is");
    result.failure = Failure::Damaged;
    return result;
  }
  if (load.status == LoadStatus::Damaged) {
    Close(load.db);
    std::string moveError;
    const std::optional<std::string> movedTo = MoveAside(path, DamagedName(path, clock), moveError);
    if (!movedTo) {
      result.messages.push_back("store file " + Quoted(path) + " cannot be read (" + load.reason +
                                ") and cannot be moved aside (" + moveError +
                                "); it is left untouched");
      result.failure = Failure::Damaged;
      unlock();
      return result;
    }
    result.messages.push_back("store file " + Quoted(path) + " cannot be read (" + load.reason +
                              "); moved it aside to " + Quoted(*movedTo) +
                              " and started a fresh store");
    result.damagedCopy = *movedTo;
    load = Load();
    LoadFile(path, readOnly, load);
  }
  if (load.status != LoadStatus::Ok) {
    Close(load.db);
    result.messages.push_back("cannot use store file " + Quoted(path) + ": " + load.reason);
    result.failure = load.status == LoadStatus::Damaged ? Failure::Damaged : Failure::Unavailable;
    unlock();
    return result;
  }

  std::unique_ptr<StoreFile> file(new StoreFile(load.db, lockFd, readOnly));
  if (lockFd >= 0) {
    file->lockPath_ = path + ".lock";
  }
  std::string prepareError;
  if (!readOnly && !file->Prepare(prepareError)) {
    result.messages.push_back("cannot use store file " + Quoted(path) + ": " + prepareError);
    result.failure = Failure::Unavailable;
    return result;
  }
  result.file = std::move(file);
  result.values = std::move(load.values);
  for (std::string& line : load.skipped) {
    result.messages.push_back(std::move(line));
  }
  return result;
}

// Reads without creating or changing the store file, and fills `values` and `skipped` only on
// success. Unlike a read-only Open, it refuses a database without the prefs table, so an empty
// file is not taken for a save.
std::optional<std::string> StoreFile::ReadValues(
    const std::string& path, std::map<std::string, StoreValue, std::less<>>& values,
    std::vector<std::string>& skipped) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    return "there is no save file " + Quoted(path);
  }
  Load load;
  LoadFile(path, true, load);
  // Closed before the outcome is judged, so every return below is covered. The values and the
  // reason are the Load's own copies and outlive the connection.
  Close(load.db);
  if (load.status == LoadStatus::Ok && !load.hasPrefs) {
    Fail(load, LoadStatus::Damaged, "it holds no saved values");
  }
  if (load.status != LoadStatus::Ok) {
    return Quoted(path) + " is not a usable save: " + load.reason;
  }
  values = std::move(load.values);
  skipped = std::move(load.skipped);
  return std::nullopt;
}

StoreFile::StoreFile(sqlite3* database, int lock, bool isReadOnly)
    : db_(database), lockFd_(lock), readOnly_(isReadOnly) {}

StoreFile::~StoreFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  Close(db_);
  // Released only after the file is closed, so no other copy opens it while this one writes.
  if (lockFd_ >= 0) {
    ::close(lockFd_);
  }
}

std::optional<std::string> StoreFile::FoldLog() {
  // No waiting for readers of the file: this runs inside a frame, and a refused fold only
  // means the commit waits for its next try. The log keeps its length and the next commit
  // writes over it from the start: on a full disk the room it held stays the game's, where
  // emptying the file would hand it to whichever program writes first.
  sqlite3_busy_timeout(db_, 0);
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  // Restored before the result is looked at, so a refused fold does not leave later commits
  // without their waiting time.
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  if (rc != SQLITE_OK) {
    return std::string(sqlite3_errmsg(db_));
  }
  return std::nullopt;
}

bool StoreFile::Prepare(std::string& error) {
  const char* upsertSql =
      "INSERT INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
      "fvalue = excluded.fvalue, svalue = excluded.svalue";
  if (sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                         &remove_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr) !=
          SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

std::string StoreFile::ImportName(const std::string& path, long pid) {
  return path + ".import-" + std::to_string(pid);
}

std::vector<std::string> StoreFile::RemoveImportLeftovers(const std::string& path) {
  std::vector<std::string> removed;
  const fs::path save(path);
  const std::string prefix = save.filename().string() + ".import-";
  const fs::path folder = save.has_parent_path() ? save.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) {
      continue;
    }
    // "<save>.import-<pid>" and its companion files, nothing else.
    std::string rest = name.substr(prefix.size());
    for (const char* suffix : COMPANIONS) {
      const std::string s(suffix);
      if (rest.size() > s.size() && rest.compare(rest.size() - s.size(), s.size(), s) == 0) {
        rest.resize(rest.size() - s.size());
        break;
      }
    }
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) {
      found.push_back(it->path());
    }
  }
  for (const fs::path& leftover : found) {
    std::error_code removeError;
    if (fs::remove(leftover, removeError)) {
      removed.push_back("removed " + Quoted(leftover.string()) +
                        ", left by an import that ended early");
    }
  }
  return removed;
}

std::optional<std::string> StoreFile::FoldIntoFile(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Leaving write-ahead logging copies the log into the file and removes the log and its
    // index as the file closes.
    rc = Query(db, "PRAGMA journal_mode = DELETE", [](sqlite3_stmt*) {});
  }
  std::optional<std::string> problem;
  if (rc != SQLITE_OK) {
    problem = db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
  }
  Close(db);
  return problem;
}

// Makes the main file complete by itself. The journal mode is recorded in the database, so without
// the switch to DELETE the next reader would expect WAL companions again. It suits a finished copy
// about to be closed, since a writable open sets WAL once more.
std::optional<std::string> StoreFile::StandAlone() {
  if (std::optional<std::string> problem = FoldLog()) {
    return problem;
  }
  if (Query(db_, "PRAGMA journal_mode = DELETE", [](sqlite3_stmt*) {}) != SQLITE_OK) {
    return std::string(sqlite3_errmsg(db_));
  }
  return std::nullopt;
}

std::optional<std::string> StoreFile::CheckLock() {
  if (lockFd_ < 0) {
    return std::nullopt;
  }
  struct stat held {};
  struct stat named {};
  if (::fstat(lockFd_, &held) == 0 && ::stat(lockPath_.c_str(), &named) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
    return std::nullopt;
  }
  // The lock file was removed or replaced: a lock on a file no longer at that name keeps no
  // other copy out. It is taken again at the name, unless another copy holds it now.
  const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return "the save's lock file " + Quoted(lockPath_) + " was removed and cannot be made again (" +
           std::error_code(errno, std::generic_category()).message() + "); saving stops";
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return "the save's lock file " + Quoted(lockPath_) +
           " was replaced and another copy of the game holds it now; this copy stops saving so "
           "that the two do not overwrite each other";
  }
  ::close(lockFd_);
  lockFd_ = fd;
  lockRetaken_ = true;
  return std::nullopt;
}

std::optional<std::string> StoreFile::Commit(const std::vector<StoreChange>& changes) {
  if (changes.empty()) {
    return std::nullopt;
  }
  if (readOnly_) {
    return std::string("the store was opened read-only");
  }
  if (std::optional<std::string> problem = CheckLock()) {
    return problem;
  }
  // Beginning and committing use statements prepared once: a commit a few times a second
  // then compiles no SQL (and allocates little).
  if (!RunOnce(begin_)) {
    return std::string(sqlite3_errmsg(db_));
  }
  for (const StoreChange& change : changes) {
    sqlite3_stmt* stmt = change.value != nullptr ? upsert_ : remove_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text64(stmt, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (change.value != nullptr) {
      const StoreValue& value = *change.value;
      sqlite3_bind_int(stmt, 2, static_cast<int>(KindOf(value)));
      if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 3, std::bit_cast<int32_t>(*f));
        sqlite3_bind_double(stmt, 4, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(stmt, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      std::string reason = sqlite3_errmsg(db_);
      sqlite3_reset(stmt);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return reason;
    }
  }
  sqlite3_reset(upsert_);
  sqlite3_reset(remove_);
  if (!RunOnce(commit_)) {
    std::string reason = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return reason;
  }
  return std::nullopt;
}

bool StoreFile::RunOnce(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_reset(stmt);
  return done;
}

}  // namespace engine
