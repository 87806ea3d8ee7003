#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Rgba.h"

namespace rg {

/// An RGBA picture of 8 bits per channel. Rows run from the bottom up, like screen points
/// (origin at the bottom left) and GL read-back.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  PixelImage() = default;
  PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y) with y counted from the bottom; transparent black outside.
  Rgba At(int x, int y) const;
  void Set(int x, int y, Rgba color);
};

/// A decoded image, or why there is none.
struct ImageLoadResult {
  PixelImage image;
  std::string error;  // "<file>: <what is wrong>" when loading failed
};

/// The largest picture side `ReadImageFile` decodes.
inline constexpr int kMaxImageSide = 8192;

/// Reads a PNG, JPEG, BMP or TGA file (a regular file) into RGBA. `displayName` names the
/// file in errors.
ImageLoadResult ReadImageFile(const std::string& path, const std::string& displayName = {});

/// Writes the image as a PNG (top row first, as image files keep it). Returns an empty string
/// or "<file>: <what is wrong>".
std::string WritePng(const PixelImage& image, const std::string& path);

}  // namespace rg
