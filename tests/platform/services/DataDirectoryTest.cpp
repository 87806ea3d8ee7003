/*
 * Checks how the data directory is chosen and how it is made. The first test runs a table of
 * environments through DataDirectory with a lookup function in place of the real environment, so
 * the process's own variables play no part. The second makes real folders in a temporary
 * directory, then tries EnsureDirectory where a file blocks it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "platform/services/DataDirectory.h"
#include "platform/services/TestServices.h"

namespace rg::test {
namespace {

struct EnvCase {
  const char* name;
  const char* own;   // ROBOGRIP_DATA_DIR; null: unset
  const char* xdg;   // XDG_DATA_HOME
  const char* home;  // HOME
  const char* expected;
};

TEST(DataDirectoryTest, FollowsTheEnvironmentInOrder) {
  const EnvCase cases[] = {
      {"own wins over all", "/srv/rg", "/x/data", "/home/u", "/srv/rg"},
      {"own used as given", "rel/rg", "/x/data", "/home/u", "rel/rg"},
      {"empty own is unset", "", "/x/data", "/home/u", "/x/data/robogrip"},
      {"xdg over home", nullptr, "/x/data", "/home/u", "/x/data/robogrip"},
      {"relative xdg ignored", nullptr, "x/data", "/home/u", "/home/u/.local/share/robogrip"},
      {"empty xdg ignored", nullptr, "", "/home/u", "/home/u/.local/share/robogrip"},
      {"home alone", nullptr, nullptr, "/home/u", "/home/u/.local/share/robogrip"},
      {"relative home ignored", nullptr, nullptr, "u", ""},
      {"nothing set", nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    std::map<std::string, const char*> env{{"ROBOGRIP_DATA_DIR", c.own}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    // Null comes back both for a name the map lacks and for one stored as null, as getenv reports
    // an unset variable; an empty string comes through as a value.
    auto get = [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    };
    EXPECT_EQ(DataDirectory(get), std::filesystem::path(c.expected)) << c.name;
  }
}

TEST(DataDirectoryTest, EnsureDirectoryMakesPrivateFoldersAndReportsWhatIsInTheWay) {
  TempDataDir tmp;
  std::string error;
  auto dir = tmp / "share/robogrip";
  ASSERT_TRUE(EnsureDirectory(dir, error)) << error;
  ASSERT_TRUE(EnsureDirectory(dir, error)) << "existing directory must be fine: " << error;
  for (const auto& made : {tmp / "share", dir}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    // The mask drops the file type bits. The parent folder came from the same call, so its mode
    // counts too.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }

  tmp.Write("blocker", "x");
  // The path runs through a regular file, so no folder can be made below it.
  EXPECT_FALSE(EnsureDirectory(tmp / "blocker/robogrip", error));
  EXPECT_NE(error.find((tmp / "blocker").string()), std::string::npos) << error;
  EXPECT_FALSE(EnsureDirectory({}, error));
}

}  // namespace
}  // namespace rg::test
