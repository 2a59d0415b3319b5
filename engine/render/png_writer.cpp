/*
 * Checks that the pixel buffer covers the picture, then hands it to stb_image_write and reports
 * failure through the error text.
 */
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Kept inside this file, so another library bringing its own copy cannot clash at link time.
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string& error) {
  // The product is taken in size_t, since large sizes could overflow int.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no picture to save";
    return false;
  }
  // stb keeps the flip as a setting between calls, so it is set for this write and put back
  // afterwards.
  stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
  int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  if (ok == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
