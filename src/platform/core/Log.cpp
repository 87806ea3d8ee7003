/*
 * Fans each logged line out to a list of callbacks shared by the whole program, in the order they
 * were added. A capture registers a callback that holds its own address and copies lines into its
 * vector, then unregisters by id when destroyed.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace rg {

namespace {
struct SinkEntry {
  int id;
  Log::Sink sink;
};
// Built on first call, so logging also works from static initialisers in other source files.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}
// Incremented before use, so ids start at 1 and removing id 0 does nothing.
int lastSinkId = 0;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (Sinks().empty()) return;  // nobody reads it: no line is made
  LogLine line{level, std::string(text)};
  // A sink may add or remove sinks; walk a copy.
  auto sinks = Sinks();
  // A sink added during this walk first hears the next line; one removed during it still gets this
  // one.
  for (const auto& s : sinks) s.sink(line);
}

int Log::AddSink(Sink sink) {
  Sinks().push_back({++lastSinkId, std::move(sink)});
  return lastSinkId;
}

void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& s) { return s.id == id; }), sinks.end());
}

std::string Log::Format(const LogLine& line) {
  switch (line.level) {
    case LogLevel::Warning:
      return "warning: " + line.text;
    case LogLevel::Error:
      return "error: " + line.text;
    case LogLevel::Info:
      break;
  }
  return line.text;
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Matches the whole text, not a part: "door" does not count a line "door open".
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace rg
