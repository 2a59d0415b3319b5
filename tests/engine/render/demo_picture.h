// What the demo programs share: reading their screenshot back and the command line around
// app::RunToEnd. Include it in exactly one source file of a program (it holds stb_image).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <glm/glm.hpp>

#include "app/loop/desktop_loop.h"
#include "app/loop/run_options.h"

namespace demo {

/// A screenshot read back as RGB; pixel (0, 0) is the bottom left, as on screen.
class Picture {
 public:
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (px) {
      stbi_image_free(px);
    }
  }

  /// False, with a line on stderr, when the file cannot be read.
  bool Load(const std::string& path) {
    int n = 0;
    px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (px == nullptr) {
      std::fprintf(stderr, "check: cannot read %s\n", path.c_str());
      return false;
    }
    return true;
  }

  /// The colour at (x, y), clamped to the picture.
  glm::ivec3 At(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(h - 1 - y, 0, h - 1);  // the file's rows run from the top
    const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 3;
    return {p[0], p[1], p[2]};
  }

  int w = 0, h = 0;

 private:
  unsigned char* px = nullptr;
};

/// 1 when the picture is nearly blank (few distinct colours across it), else 0.
inline int CheckNotBlank(const Picture& pic) {
  std::vector<int> seen;
  for (int y = 0; y < pic.h; y += 7) {
    for (int x = 0; x < pic.w; x += 7) {
      const glm::ivec3 c = pic.At(x, y);
      const int key = (c.x / 16) * 256 + (c.y / 16) * 16 + c.z / 16;
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
        seen.push_back(key);
      }
    }
  }
  std::printf("check: %dx%d, %zu colour groups\n", pic.w, pic.h, seen.size());
  if (seen.size() < 12) {
    std::fprintf(stderr, "check: the picture is nearly blank\n");
    return 1;
  }
  return 0;
}

/// Removes `flag` and the value after it from `args`; returns the value ("" when absent).
inline std::string TakeValue(std::vector<std::string>& args, const std::string& flag) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) {
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return value;
    }
  }
  return "";
}

/// Removes `flag` from `args`; true when it was there.
inline bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
  const auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) {
    return false;
  }
  args.erase(it);
  return true;
}

/// The run options from what is left of the command line; false, with a line on stderr led
/// by `program`, on an error or an unknown option.
inline bool ParseDemoOptions(const char* program, const std::vector<std::string>& args,
                             engine::RunOptions& options) {
  std::vector<std::string> rest;
  std::string error;
  if (!app::ParseRunOptions(args, options, rest, error) || !rest.empty()) {
    std::fprintf(stderr, "%s: %s\n", program,
                 error.empty() ? ("unknown option " + rest[0]).c_str() : error.c_str());
    return false;
  }
  return true;
}

}  // namespace demo
