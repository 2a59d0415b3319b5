#pragma once

// Private to engine/store: the SQLite file behind a Store.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  struct OpenResult {
    std::unique_ptr<StoreFile> file;  ///< null when the file can be neither read nor replaced
    std::map<std::string, StoreValue, std::less<>> values;
    std::vector<std::string> messages;  ///< things the player's log should say
  };

  static OpenResult Open(const std::string& path, const WallClock& clock);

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

  /// "<path>.damaged-YYYYMMDD-HHMMSS" for the moment `clock` reads.
  static std::string DamagedName(const std::string& path, const WallClock& clock);

 private:
  explicit StoreFile(sqlite3* db);
  bool Prepare(std::string& error);

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
};

}  // namespace engine
