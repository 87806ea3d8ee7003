/*
 * Creates a plain file, a link to it, a FIFO, a folder and a 100-byte file in a temporary folder,
 * then reads them through ReadRegularFile row by row. Each row compares the result code, the
 * contents and the error text with what it expects. At the end IsRegularFile is asked about the
 * FIFO and the link.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixtures/TempDir.h"
#include "platform/core/RegularFile.h"

namespace rg {
namespace {

using ::testing::HasSubstr;

TEST(RegularFileTest, OnlyRegularFilesAreReadAndNothingBlocks) {
  test::TempDir dir;
  dir.Write("plain.json", "{}");
  dir.Write("big.bin", std::string(100, 'x'));
  // Opening a FIFO for reading waits until a writer appears, so a reader that simply opened it
  // would hang here.
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path() / "folder");
  std::filesystem::create_symlink(dir.Path() / "plain.json", dir.Path() / "link.json");
  struct Case {
    const char* name;
    std::size_t maxBytes;
    FileRead result;
    const char* contents;
    const char* error;
  };
  const Case cases[] = {
      {"plain.json", kMaxReadBytes, FileRead::Ok, "{}", ""},
      {"link.json", kMaxReadBytes, FileRead::Ok, "{}", ""},
      {"missing.json", kMaxReadBytes, FileRead::Missing, "", ""},
      {"plain.json/inside", kMaxReadBytes, FileRead::Missing, "", ""},
      {"fifo", kMaxReadBytes, FileRead::Failed, "", "not a regular file (a FIFO)"},
      {"folder", kMaxReadBytes, FileRead::Failed, "", "not a regular file (a folder)"},
      {"big.bin", 99, FileRead::Failed, "", "larger than the limit of 99 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old text must be gone even after a missing or failed read.
    std::string contents = "old", error;
    EXPECT_EQ(ReadRegularFile(dir.Path() / c.name, contents, error, c.maxBytes), c.result);
    EXPECT_EQ(contents, c.contents);
    // An empty expected error matches any text, so those rows leave the message unchecked.
    EXPECT_THAT(error, HasSubstr(c.error));
  }
  std::string error;
  EXPECT_FALSE(IsRegularFile(dir.Path() / "fifo", error));
  EXPECT_EQ(error, "not a regular file (a FIFO)");
  EXPECT_TRUE(IsRegularFile(dir.Path() / "link.json", error));
}

}  // namespace
}  // namespace rg
