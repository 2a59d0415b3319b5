#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"

namespace engine::testing {

// base followed by the decimal n, e.g. "key12".
inline std::string NumberedKey(std::string_view base, size_t n) {
  std::string key(base);
  key += std::to_string(n);
  return key;
}

// The file's bytes as they are on disk (empty when it cannot be read).
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Writes `bytes` over the file, as damage or a foreign file would.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder per test for store files.
class StoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps apart the same test run at once by another build or checkout.
    folder = std::filesystem::path(::testing::TempDir()) / "scrapline_store_test" /
             (std::string(info->test_suite_name()) + "." + info->name() + "." +
              std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

// A store file "scrapline.db" in the test's folder, the log's lines while the test runs (all
// of them, and those above info), and a wall clock stopped at 06/15/2024 10:30:09.
class StoreFileFixture : public StoreFolderTest {
 protected:
  void SetUp() override {
    StoreFolderTest::SetUp();
    path = PathOf("scrapline.db");
    SetLogSink([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Info) {
        warnings.emplace_back(text);
      }
      lines.emplace_back(text);
    });
  }
  void TearDown() override {
    SetLogSink({});
    StoreFolderTest::TearDown();
  }

  std::string path;
  std::vector<std::string> warnings;
  std::vector<std::string> lines;
  FakeWallClock clock{*ParseDateTime("06/15/2024 10:30:09")};
};

// What another program reading the file would see now: the committed integer under key.
inline std::optional<int64_t> CommittedInt(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<int64_t> result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        result = sqlite3_column_int64(stmt, 0);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// Runs SQL on a file directly, to build files the store did not write.
inline void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace engine::testing
