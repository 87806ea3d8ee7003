#include "platform/services/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rg {

namespace {
std::string Get(const EnvironmentGetter& env, const char* name) {
  const char* value = env(name);
  return value ? std::string(value) : std::string();
}
}  // namespace

std::filesystem::path DataDirectory(const EnvironmentGetter& env) {
  std::string own = Get(env, "ROBOGRIP_DATA_DIR");
  if (!own.empty()) return own;
  // XDG base directories: a relative value is invalid and must be ignored.
  std::filesystem::path xdg = Get(env, "XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / "robogrip";
  // A relative HOME would scatter files under whatever the working directory is.
  std::filesystem::path home = Get(env, "HOME");
  if (home.is_absolute()) return home / ".local" / "share" / "robogrip";
  return {};
}

std::filesystem::path DataDirectory() {
  return DataDirectory([](const char* name) { return std::getenv(name); });
}

bool EnsureDirectory(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "no data directory (set ROBOGRIP_DATA_DIR, XDG_DATA_HOME or HOME)";
    return false;
  }
  // std::filesystem::create_directories would use mode 0777 less the umask; the data
  // directory is private, so every folder made here gets 0700.
  std::filesystem::path prefix;
  for (const auto& part : dir) {
    prefix /= part;
    if (part.empty() || part == "/" || part == ".") continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    error = "cannot create directory '" + prefix.string() +
            "': " + (err == EEXIST ? std::string("a file of that name is in the way") : std::strerror(err));
    return false;
  }
  return true;
}

}  // namespace rg
