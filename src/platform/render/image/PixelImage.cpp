/*
 * Moves pictures between files, memory and single pixels, with one RGBA layout of four bytes per
 * pixel and the bottom row first. Reading checks the size in the header before decoding, then
 * turns the rows over; writing turns them back into a temporary buffer. Failures come back as text
 * that starts with the file's name, and an empty text means success.
 */
#include "platform/render/image/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/RegularFile.h"

namespace rg {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Rgba PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Rgba::Clear();
  // The index is widened before multiplying so that large pictures do not overflow int. With width
  // 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PixelImage::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

ImageLoadResult ReadImageFile(const std::string& path, const std::string& displayName) {
  const std::string& shown = displayName.empty() ? path : displayName;
  std::string bytes, error;
  switch (ReadRegularFile(path, bytes, error)) {
    case FileRead::Missing:
      return {{}, shown + ": the image file does not exist"};
    case FileRead::Failed:
      return {{}, shown + ": cannot read the image file: " + error};
    case FileRead::Ok:
      break;
  }
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone says how much decoding would allocate: a small file may unpack to gigabytes.
  if (stbi_info_from_memory(encoded, length, &w, &h, &channels) && (w > kMaxImageSide || h > kMaxImageSide))
    return {{},
            shown + ": the image is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; each side may be at most " + std::to_string(kMaxImageSide)};
  // The final 4 asks for RGBA whatever the file holds, so a row is w * 4 bytes even when
  // `channels` reports 3.
  stbi_uc* data = stbi_load_from_memory(encoded, length, &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    return {{}, shown + ": not a readable image (" + (why ? why : "no reason given") + ")"};
  }
  PixelImage img(w, h);
  std::size_t row = static_cast<std::size_t>(w) * 4;
  // Files store the top row first; ours starts at the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(&img.rgba[static_cast<std::size_t>(h - 1 - y) * row], data + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(data);
  return {std::move(img), {}};
}

std::string WritePng(const PixelImage& image, const std::string& path) {
  // The fields are public and may disagree; the row copies below rely on the buffer matching width
  // and height exactly.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return path + ": nothing to write (empty image)";
  std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> topDown(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&topDown[static_cast<std::size_t>(image.height - 1 - y) * row],
                &image.rgba[static_cast<std::size_t>(y) * row], row);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, topDown.data(), static_cast<int>(row)))
    return path + ": cannot write the PNG file";
  return {};
}

}  // namespace rg
