/*
 * Sends small images and broken files through WritePng and ReadImageFile in the test temp
 * directory. The first test pins the row order by decoding the written file a second time with
 * stb_image, which shows the bytes as other programs see them. The second runs a table of
 * unreadable paths through one loop and expects an empty image and an error for each.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/render/image/PixelImage.h"

namespace rg {
namespace {

TEST(PixelImageTest, PngRoundTripKeepsPixelsAndTheBottomRowAtTheBottom) {
  PixelImage img(3, 2);
  img.Set(0, 0, {1, 0, 0, 1});     // bottom left
  img.Set(2, 1, {0, 0, 1, 0.5f});  // top right
  img.Set(1, 1, {0, 1, 0, 1});
  std::string path = testing::TempDir() + "roundtrip.png";
  ASSERT_EQ(WritePng(img, path), "");
  ImageLoadResult r = ReadImageFile(path);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.image.width, 3);
  ASSERT_EQ(r.image.height, 2);
  EXPECT_EQ(r.image.rgba, img.rgba);
  // The file itself stores the top row first, as viewers expect: its second pixel is our (1, 1).
  int w = 0, h = 0, n = 0;
  unsigned char* raw = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw[4 + 1], 255);            // green
  // A file row is 3 pixels of 4 bytes, so its second row begins at byte 12.
  EXPECT_EQ(raw[(3 + 0) * 4 + 0], 255);  // first pixel of the second file row: our red (0, 0)
  stbi_image_free(raw);
}

TEST(PixelImageTest, UnreadableFilesAreErrorsThatNameTheFile) {
  std::string garbage = testing::TempDir() + "garbage.png";
  std::ofstream(garbage) << "this is not an image";
  // A PNG header that promises 16000 x 16000 pixels: 1 GB once decoded.
  std::string huge = testing::TempDir() + "huge.png";
  // The explicit length keeps the zero bytes inside the literal; without it the string would end
  // at the first one. 0x3e80 is 16000.
  std::ofstream(huge, std::ios::binary) << std::string(
                                               "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0",
                                               29)
                                        << std::string(4, '\0');
  std::string fifo = testing::TempDir() + "fifo.png";
  // mkfifo fails when the path exists, so a FIFO left by an earlier run has to go first.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* expected;
  };
  const Case cases[] = {
      {testing::TempDir() + "nothing_here.png", "does not exist"},
      {garbage, "not a readable image"},
      {huge, "the image is 16000 x 16000 pixels; each side may be at most 8192"},
      {fifo, "not a regular file (a FIFO)"},
  };
  for (const Case& c : cases) {
    ImageLoadResult r = ReadImageFile(c.path, "textures/x.png");
    EXPECT_TRUE(r.image.Empty());
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r.error.rfind("textures/x.png: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
  EXPECT_NE(WritePng(PixelImage(), testing::TempDir() + "empty.png"), "");
  EXPECT_NE(WritePng(PixelImage(2, 2), "/nonexistent-dir/x.png"), "");
}

}  // namespace
}  // namespace rg
