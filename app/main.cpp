#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintHelp() {
  std::puts(
      "usage: scrapline [options]\n"
      "\n"
      "options:\n"
      "  --help        show this help and exit\n"
      "  --version     show the version and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--version") {
      std::printf("scrapline %s\n", SCRAPLINE_VERSION);
      return 0;
    }
    std::fprintf(stderr, "scrapline: unknown option '%s' (see --help)\n", arg.c_str());
    return 2;
  }
  return 0;
}
