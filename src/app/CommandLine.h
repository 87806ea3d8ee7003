#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rg::app {

/// The arguments of one command: options that take a value (`--name value` or
/// `--name=value`), the help flag and positional arguments.
struct CommandLine {
  bool help = false;
  std::map<std::string, std::string> values;
  std::vector<std::string> positional;

  /// Splits `args` knowing which options the command takes (and which of them are flags
  /// without a value); false with `error` for an unknown option, an option without its value
  /// or an option given twice.
  static bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& options, CommandLine& out,
                    std::string& error, const std::vector<std::string>& flags = {});
  bool Has(const std::string& option) const { return values.count(option) > 0; }
};

/// Whole-text number parsing for option values; false when the text is not such a number
/// or lies outside the range.
bool ParseInteger(const std::string& text, long long min, long long max, long long& out);
bool ParseUnsigned(const std::string& text, std::uint64_t& out);
bool ParseNumber(const std::string& text, double& out);
/// "WxH" with whole numbers of pixels, each side 1..8192.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace rg::app
