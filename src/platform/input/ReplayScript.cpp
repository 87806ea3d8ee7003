/*
 * Turns a JSON list of timed input events into a checked script and plays it into an input queue.
 * Load reads the text and passes it to Parse, which goes through the entries in order, tracking
 * the latest time and the pointers that are down, and hands back events only if it added no error.
 * ReplayPlayer then walks the list with one forward index. Poll can stop at the first event that
 * is not due because Parse refuses times that run backwards.
 */
#include "platform/input/ReplayScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonText.h"
#include "platform/core/RegularFile.h"

namespace rg {

namespace {

using Json = nlohmann::json;

// Times are float sums of frame times: a frame a hair short of `t` counts as reaching it.
constexpr double kTimeSlack = 1e-6;

// Parse takes just these keys as actions. A word added here also needs a branch in ReadAction,
// whose last step treats whatever is left as a release.
constexpr std::array<const char*, 6> kActions = {"stick", "tap", "touch", "press", "drag", "release"};

struct NamedButton {
  const char* action;
  const char* name;
  std::string_view button;
};
// A name is valid only under its own action: "swipe" works with "touch", while {"tap": "swipe"} is
// an error that lists "interact" and "pause".
constexpr std::array<NamedButton, 3> kButtons = {{
    {"tap", "interact", Input::kInteract},
    {"tap", "pause", Input::kPause},
    {"touch", "swipe", Input::kSwipe},
}};

std::string Describe(const Json& j) {
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// The finite check comes after narrowing to float, so a number such as 1e39, fine as a double but
// too large for a float, is refused. `out` may have been written even when this returns false.
bool ReadPoint(const Json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// Made anew for each entry, so Failed() speaks for that entry alone while the messages go to the
// shared list. It keeps references, so the file label and the list must outlive it.
class EntryReader {
 public:
  EntryReader(const std::string& file, std::size_t index, std::vector<std::string>& errors)
      : file_(file), index_(index), errors_(errors) {}

  void Error(const std::string& field, const std::string& what) {
    std::ostringstream out;
    out << file_ << ": entry " << index_;
    if (!field.empty()) out << ", \"" << field << "\"";
    out << ": " << what;
    errors_.push_back(out.str());
    failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  const std::string& file_;
  std::size_t index_;
  std::vector<std::string>& errors_;
  bool failed_ = false;
};

// Which entry pressed each pointer that is down, for the press/drag/release checks.
struct PointerDown {
  int id;
  std::size_t entry;
};

// Sets the kind before checking the value, so that Parse can still tell whether an "id" belongs on
// an entry whose value was bad.
void ReadAction(EntryReader& r, const std::string& action, const Json& v, ReplayEvent& ev) {
  if (action == "stick") {
    if (v.is_null()) {
      ev.kind = ReplayEvent::Kind::StickRelease;
      return;
    }
    ev.kind = ReplayEvent::Kind::Stick;
    // Each component is bounded on its own, so the diagonal [1, 1] passes although its length is
    // about 1.41.
    if (!ReadPoint(v, ev.value) || std::fabs(ev.value.x) > 1 || std::fabs(ev.value.y) > 1)
      r.Error(action,
              "expected a direction [x, y] with x and y in -1..1, or null to release the stick; got " + Describe(v));
    return;
  }
  if (action == "tap" || action == "touch") {
    ev.kind = ReplayEvent::Kind::Tap;
    std::string names;
    for (const auto& b : kButtons) {
      if (action != b.action) continue;
      if (v.is_string() && v.get<std::string>() == b.name) {
        ev.button = std::string(b.button);
        return;
      }
      names += (names.empty() ? "\"" : ", \"") + std::string(b.name) + "\"";
    }
    r.Error(action, "expected " + names + ", got " + Describe(v));
    return;
  }
  ev.kind = action == "press"  ? ReplayEvent::Kind::Press
            : action == "drag" ? ReplayEvent::Kind::Drag
                               : ReplayEvent::Kind::Release;
  if (!ReadPoint(v, ev.value)) r.Error(action, "expected a screen point [x, y] in pixels, got " + Describe(v));
}

bool IsPointer(ReplayEvent::Kind k) {
  return k == ReplayEvent::Kind::Press || k == ReplayEvent::Kind::Drag || k == ReplayEvent::Kind::Release;
}

}  // namespace

ReplayScript ReplayScript::Parse(std::string_view text, const std::string& fileLabel,
                                 std::vector<std::string>& errors) {
  // The caller's list may already hold errors from other scripts, so success is judged by growth,
  // not by emptiness.
  const std::size_t errorsBefore = errors.size();
  ReplayScript script;
  Json root;
  JsonTextIssue issue;
  if (!ParseJsonText(text, root, issue)) {
    errors.push_back(fileLabel + ": not valid JSON: " + issue.Text());
    return script;
  }
  if (!root.is_array()) {
    errors.push_back(fileLabel + ": expected a list of events [{\"t\": seconds, ...}, ...], got " + Describe(root));
    return script;
  }
  if (root.size() > kMaxEntries) {
    errors.push_back(fileLabel + ": a script of " + std::to_string(root.size()) +
                     " entries is longer than the limit of " + std::to_string(kMaxEntries));
    return script;
  }

  std::vector<PointerDown> down;
  double lastT = 0;
  for (std::size_t i = 0; i < root.size(); ++i) {
    const Json& entry = root[i];
    EntryReader r(fileLabel, i, errors);
    if (!entry.is_object()) {
      r.Error("", "expected an object {\"t\": seconds, <action>: ...}, got " + Describe(entry));
      continue;
    }
    ReplayEvent ev;
    std::string action;
    // The JSON object iterates its keys in sorted order, not file order: with both "tap" and
    // "drag" in an entry, "drag" is taken and "tap" is reported as the second action.
    for (const auto& [key, value] : entry.items()) {
      // These two are read after the loop, since the check of "id" depends on the action.
      if (key == "t" || key == "id") continue;
      bool known = false;
      for (const char* a : kActions) known = known || key == a;
      if (!known) {
        r.Error(key,
                "unknown field; an entry has \"t\", one action (\"stick\", \"tap\", \"touch\", "
                "\"press\", \"drag\" or \"release\") and, for pointers, \"id\"; "
                "\"stick\": null releases the stick");
        continue;
      }
      if (!action.empty()) {
        r.Error(key, "a second action besides \"" + action + "\"; give each action its own entry");
        continue;
      }
      action = key;
      ReadAction(r, key, value, ev);
    }
    // Stays quiet if a field was already reported: a misspelt action should give one error, not
    // two.
    if (action.empty() && !r.Failed())
      r.Error("", "no action: expected one of \"stick\", \"tap\", \"touch\", \"press\", \"drag\", \"release\"");

    if (!entry.contains("t")) {
      r.Error("t", "missing: every entry needs its time in seconds");
    } else if (const Json& t = entry["t"]; !t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0) {
      r.Error("t", "expected a time in seconds (a number >= 0), got " + Describe(t));
    } else {
      ev.t = t.get<double>();
      if (ev.t < lastT) {
        std::ostringstream what;
        what << ev.t << " is earlier than the entry before it (" << lastT << "); keep entries in time order";
        r.Error("t", what.str());
      }
      // Keeping the maximum stops one early entry from lowering the bar: for times 5, 2, 3 both 2
      // and 3 are reported against 5. Equal times are allowed and keep their list order.
      lastT = std::max(lastT, ev.t);
    }

    if (entry.contains("id")) {
      const Json& id = entry["id"];
      // Without an action the kind is still the default Tap, which would wrongly blame the id.
      if (!action.empty() && !IsPointer(ev.kind))
        r.Error("id", "only pointer entries (press, drag, release) take an id");
      else if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 1000)
        r.Error("id", "expected a pointer id 0..1000, got " + Describe(id));
      else
        ev.pointerId = id.get<int>();
    }
    // A failed entry does not touch `down`, so a later drag or release of a pointer whose press
    // failed is reported too.
    if (r.Failed()) continue;

    if (IsPointer(ev.kind)) {
      auto it = std::find_if(down.begin(), down.end(), [&](const PointerDown& p) { return p.id == ev.pointerId; });
      std::ostringstream what;
      if (ev.kind == ReplayEvent::Kind::Press && it != down.end()) {
        what << "pointer " << ev.pointerId << " is already down (pressed at entry " << it->entry
             << "); release it first";
        r.Error(action, what.str());
      } else if (ev.kind != ReplayEvent::Kind::Press && it == down.end()) {
        what << "pointer " << ev.pointerId << " is not down; press it first";
        r.Error(action, what.str());
      } else if (ev.kind == ReplayEvent::Kind::Press) {
        down.push_back({ev.pointerId, i});
      } else if (ev.kind == ReplayEvent::Kind::Release) {
        // The branches above have ruled out end(), so `it` points at the pressed pointer. Erasing
        // it lets the same id be pressed again.
        down.erase(it);
      }
    }
    if (!r.Failed()) script.events_.push_back(ev);
  }
  // All or nothing: playing the valid part of a faulty script would give a different run from the
  // one written.
  if (errors.size() != errorsBefore) script.events_.clear();
  return script;
}

// The path doubles as the label in Parse's messages. A failed read leaves the switch to report the
// reader's own error text.
ReplayScript ReplayScript::Load(const std::string& path, std::vector<std::string>& errors) {
  std::string text, error;
  switch (ReadRegularFile(path, text, error)) {
    case FileRead::Ok:
      return Parse(text, path, errors);
    case FileRead::Missing:
      errors.push_back(path + ": cannot read the file: no such file");
      return {};
    case FileRead::Failed:
      break;
  }
  errors.push_back(path + ": cannot read the file: " + error);
  return {};
}

ReplayPlayer::ReplayPlayer(ReplayScript script) : script_(std::move(script)) {}

void ReplayPlayer::Poll(InputQueue& queue, double time) {
  // A separate flag is needed because 0 is a valid start time. If the first poll comes at 10.0, an
  // event with t = 0.5 is due from 10.5 on.
  if (!started_) {
    started_ = true;
    start_ = time;
  }
  const auto& events = script_.Events();
  // One long frame may queue several events, in script order, and `next_` moves past each so that
  // none is queued twice.
  while (next_ < events.size() && events[next_].t <= time - start_ + kTimeSlack) {
    const ReplayEvent& e = events[next_++];
    switch (e.kind) {
      case ReplayEvent::Kind::Stick:
        queue.SetAxis(Input::kStick, e.value);
        break;
      case ReplayEvent::Kind::StickRelease:
        queue.ReleaseAxis(Input::kStick);
        break;
      case ReplayEvent::Kind::Tap:
        queue.TapButton(e.button);
        break;
      case ReplayEvent::Kind::Press:
        queue.PressPointer(e.pointerId, e.value);
        break;
      case ReplayEvent::Kind::Drag:
        queue.MovePointer(e.pointerId, e.value);
        break;
      case ReplayEvent::Kind::Release:
        queue.ReleasePointer(e.pointerId, e.value);
        break;
    }
  }
}

}  // namespace rg
