/*
 * Sorts the arguments of a command into help, option values and positionals by the lists the
 * caller passes, and turns the text of a value into a checked number or size. Parse keeps values
 * as plain text; converting them is a separate step. The number and size parsers write their
 * result only on success, so a default already in the output survives bad text.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rg::app {

bool CommandLine::Parse(const std::vector<std::string>& args, const std::vector<std::string>& options, CommandLine& out,
                        std::string& error, const std::vector<std::string>& flags) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are positional; after "--" so is everything, dashes or not.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      out.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    // Flags match the whole argument before the split at '=', so "--flag=1" goes on to the options
    // and is refused unless it is listed there too. The empty value is enough for Has.
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      if (!out.values.emplace(arg, "").second) {
        error = "option " + arg + " is given more than once";
        return false;
      }
      continue;
    }
    std::string name = arg, value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (std::find(options.begin(), options.end(), name) == options.end()) {
      error = "unknown option '" + name + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, so a value such as "-5" works, and ++i
      // keeps the loop from reading it again.
      value = args[++i];
    }
    // Last-wins would hide a typo in a long command line, so a second value is refused.
    if (!out.values.emplace(name, value).second) {
      error = "option " + name + " is given more than once";
      return false;
    }
  }
  return true;
}

bool ParseInteger(const std::string& text, long long min, long long max, long long& out) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // from_chars stops at the first character it cannot use, so ptr must reach the end: "12a" is
  // refused rather than read as 12.
  if (ec != std::errc() || ptr != end || text.empty() || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  out = v;
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  double v = 0;
  const char* end = text.data() + text.size();
#if defined(__cpp_lib_to_chars)
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return false;
#else
  // The browser build's libc++ parses no floating point with from_chars; strtod reads the
  // same decimal numbers once what it would also take (spaces, '+', hex) is turned away.
  if (text.empty() || text.find_first_of(" \t\n\v\f\r+xX") != std::string::npos) return false;
  char* stop = nullptr;
  errno = 0;
  v = std::strtod(text.c_str(), &stop);
  if (errno == ERANGE || stop != end || !std::isfinite(v)) return false;
#endif
  out = v;
  return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  constexpr long long kMaxSide = 8192;
  const auto x = text.find_first_of("xX");
  long long w = 0, h = 0;
  // For "640x480" the split is at 3, giving 640 and 480; in "640x480x2" the height text is
  // "480x2", which ParseInteger refuses.
  if (x == std::string::npos || !ParseInteger(text.substr(0, x), 1, kMaxSide, w) ||
      !ParseInteger(text.substr(x + 1), 1, kMaxSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace rg::app
