// Feeds arbitrary bytes to the store's file reading as a save file: first as `prefs dump`
// opens it (read only), then as the game opens it (a damaged file moved aside, a fresh one
// started), then once more to read what the game left. Any outcome is fine except a crash or a
// sanitizer report, a read-only open that changed a byte, or a game open that lost the bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/store/store.h"

namespace {
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return fs::temp_directory_path() / ("store_file_fuzz." + std::to_string(::getpid()));
  }();
  static const engine::FakeWallClock clock{*engine::ParseDateTime("06/15/2024 10:30:09")};
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "scrapline.db").string();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary) << bytes;

  engine::StoreOpenOptions look;
  look.readOnly = true;
  {
    engine::StoreOpenResult dump = engine::Store::Open(path, look);
    if (dump.Ok()) {
      for (const engine::StoreEntry& entry : dump.store->Keys()) {
        (void)entry;
      }
    }
  }
  if (ReadBytes(path) != bytes) {
    std::abort();  // a read-only open changed the file
  }

  engine::StoreOpenOptions play;
  play.exclusive = true;
  play.clock = &clock;
  {
    engine::StoreOpenResult game = engine::Store::Open(path, play);
    if (game.Ok()) {
      game.store->SetInt("PlayerCoinData", 1);
      game.store->Flush();
    }
  }
  // Either the file was a store (and still is), or its bytes were kept aside whole.
  const fs::path aside = path + ".damaged-20240615-103009";
  if (fs::exists(aside) && ReadBytes(aside) != bytes) {
    std::abort();
  }
  {
    engine::StoreOpenResult again = engine::Store::Open(path, play);
    (void)again;
  }
  return 0;
}
