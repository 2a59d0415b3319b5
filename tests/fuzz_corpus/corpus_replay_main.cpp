// Runs a fuzz target's entry point once on every file of the seed folders given, without
// libFuzzer: the ordinary builds keep the fuzz targets compiling, and the sanitizer build replays
// the seeds (and any input once found to crash, kept beside them) on every run of the suite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[i], ec)) {
      if (entry.is_regular_file()) {
        inputs.push_back(entry.path());
      }
    }
    if (ec) {
      std::fprintf(stderr, "cannot read the seed folder %s: %s\n", argv[i], ec.message().c_str());
      return 1;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no seeds to replay\n");
    return 1;
  }
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  }
  std::printf("replayed %zu seeds\n", inputs.size());
  return 0;
}
