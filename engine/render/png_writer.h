#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes 8-bit RGBA pixels to a PNG file. `bottomUp` rows (as OpenGL reads them) are flipped
/// so the picture stands the right way up.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string& error);

}  // namespace engine
