#include "platform/input/Input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <queue>

namespace rg {

namespace {

struct ButtonState {
  std::string name;
  bool held = false, down = false, up = false;
};

struct AxisState {
  std::string name;
  Vec2 value;
  bool held = false;
};

constexpr Vec2 kDefaultScreen{1080, 1920};

// A pointer or a button changes phase at most once per frame; what it gets beyond that
// waits in its own backlog, oldest first. Keeping a backlog per channel means a frame looks
// at one event per waiting channel, not at every event waiting (a tap every frame of a long
// replay piles up far more than one frame can take).
struct Channel {
  std::uint64_t settledFrame = 0;  // the frame in which it last changed phase
  struct Waiting {
    std::uint64_t order;  // across channels, so that they apply in the order they came
    InputQueue::Event event;
  };
  std::deque<Waiting> backlog;
};

}  // namespace

struct Input::State {
  std::vector<Touch> touches;
  Vec2 pointer;
  Vec2 screen = kDefaultScreen;
  std::vector<ButtonState> buttons;
  std::vector<AxisState> axes;
  InputQueue queue;
  std::vector<std::shared_ptr<IInputSource>> sources;
  std::map<int, Channel> pointerChannels;
  std::map<std::string, Channel, std::less<>> buttonChannels;
  std::uint64_t frame = 0;
  std::uint64_t nextOrder = 0;
  // Lists of each frame, kept to reuse their storage.
  std::vector<std::shared_ptr<IInputSource>> polled;
  std::vector<Vec2> previous;
};

namespace {

using State = Input::State;
Input::State* current = nullptr;

Input::State& S() {
  if (current) return *current;
  static Input::State unowned;
  return unowned;
}

Touch* FindMutableTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

template <class T>
T* FindNamed(std::vector<T>& list, std::string_view name) {
  for (auto& e : list)
    if (e.name == name) return &e;
  return nullptr;
}

template <class T>
T& NamedOrNew(std::vector<T>& list, std::string_view name) {
  if (T* e = FindNamed(list, name)) return *e;
  T entry;
  entry.name = std::string(name);
  list.push_back(std::move(entry));
  return list.back();
}

bool IsPointerEvent(InputQueue::Kind k) {
  return k == InputQueue::Kind::Press || k == InputQueue::Kind::Move || k == InputQueue::Kind::Release;
}

// Applies one pointer event; true when the pointer changed phase and takes no more this frame.
bool ApplyPointer(const InputQueue::Event& e) {
  State& s = S();
  s.pointer = e.value;
  Touch* t = FindMutableTouch(e.id);
  switch (e.kind) {
    case InputQueue::Kind::Press:
      if (t) {  // pressed again while down: the backend lost a release; keep the touch
        t->position = e.value;
        return false;
      }
      s.touches.push_back(Touch{e.id, e.value, Vec2{}, e.value, TouchPhase::Began});
      return true;
    case InputQueue::Kind::Move:
      if (t) t->position = e.value;
      return false;
    case InputQueue::Kind::Release:
      if (!t) return false;
      t->position = e.value;
      t->phase = TouchPhase::Ended;
      return true;
    default:
      return false;
  }
}

// Applies one button event; true when the button changed state.
bool ApplyButton(const InputQueue::Event& e) {
  ButtonState& b = NamedOrNew(S().buttons, e.name);
  bool down = e.kind == InputQueue::Kind::ButtonDown;
  if (down == b.held) return false;
  b.held = down;
  (down ? b.down : b.up) = true;
  return true;
}

bool IsButtonEvent(InputQueue::Kind k) { return k == InputQueue::Kind::ButtonDown || k == InputQueue::Kind::ButtonUp; }

// The channel of a pointer or button event; null for events that always apply at once.
Channel* ChannelOf(State& s, const InputQueue::Event& e) {
  if (IsPointerEvent(e.kind)) return &s.pointerChannels[e.id];
  if (!IsButtonEvent(e.kind)) return nullptr;
  auto it = s.buttonChannels.find(e.name);
  if (it == s.buttonChannels.end()) it = s.buttonChannels.emplace(e.name, Channel{}).first;
  return &it->second;
}

// Applies a pointer or button event to its channel; false when the channel has already
// changed phase this frame and the event must wait.
bool ApplyToChannel(State& s, Channel& channel, const InputQueue::Event& e) {
  if (channel.settledFrame == s.frame) return false;
  if (IsPointerEvent(e.kind) ? ApplyPointer(e) : ApplyButton(e)) channel.settledFrame = s.frame;
  return true;
}

// Gives every waiting channel its backlog until it changes phase, across channels in the
// order the events first came.
void ApplyBacklog(State& s) {
  using Head = std::pair<std::uint64_t, Channel*>;
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  for (auto& [id, c] : s.pointerChannels)
    if (!c.backlog.empty()) heads.emplace(c.backlog.front().order, &c);
  for (auto& [name, c] : s.buttonChannels)
    if (!c.backlog.empty()) heads.emplace(c.backlog.front().order, &c);
  while (!heads.empty()) {
    Channel& c = *heads.top().second;
    heads.pop();
    ApplyToChannel(s, c, c.backlog.front().event);
    c.backlog.pop_front();
    if (c.settledFrame != s.frame && !c.backlog.empty()) heads.emplace(c.backlog.front().order, &c);
  }
}

// Applies one event queued since the last frame, or puts it behind its channel's backlog.
void ApplyNew(State& s, InputQueue::Event e) {
  if (Channel* c = ChannelOf(s, e)) {
    if (!c->backlog.empty() || !ApplyToChannel(s, *c, e)) c->backlog.push_back({s.nextOrder++, std::move(e)});
    return;
  }
  switch (e.kind) {
    case InputQueue::Kind::AxisSet:
    case InputQueue::Kind::AxisRelease: {
      AxisState& a = NamedOrNew(s.axes, e.name);
      a.held = e.kind == InputQueue::Kind::AxisSet;
      a.value = a.held ? e.value : Vec2{};
      break;
    }
    case InputQueue::Kind::Screen:
      s.screen = e.value;
      break;
    default:
      break;
  }
}

}  // namespace

// Queue.

void InputQueue::PressPointer(int id, Vec2 position) { events_.push_back({Kind::Press, id, position, {}}); }
void InputQueue::MovePointer(int id, Vec2 position) { events_.push_back({Kind::Move, id, position, {}}); }
void InputQueue::ReleasePointer(int id, Vec2 position) { events_.push_back({Kind::Release, id, position, {}}); }
void InputQueue::SetButton(std::string_view name, bool down) {
  events_.push_back({down ? Kind::ButtonDown : Kind::ButtonUp, 0, {}, std::string(name)});
}
void InputQueue::TapButton(std::string_view name) {
  SetButton(name, true);
  SetButton(name, false);
}
void InputQueue::SetAxis(std::string_view name, Vec2 value) {
  events_.push_back({Kind::AxisSet, 0, value, std::string(name)});
}
void InputQueue::ReleaseAxis(std::string_view name) {
  events_.push_back({Kind::AxisRelease, 0, {}, std::string(name)});
}
void InputQueue::SetScreenSize(Vec2 size) { events_.push_back({Kind::Screen, 0, size, {}}); }

std::vector<InputQueue::Event> InputQueue::Take() {
  std::vector<Event> out = std::move(events_);
  events_.clear();
  return out;
}

// State.

const std::vector<Touch>& Input::Touches() { return S().touches; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
const Touch* Input::FindTouch(int fingerId) { return FindMutableTouch(fingerId); }

const Touch* Input::TouchWithGreatestX() {
  const Touch* best = nullptr;
  for (const auto& t : S().touches)
    if (!best || t.position.x > best->position.x) best = &t;
  return best;
}

Vec2 Input::PointerPosition() { return S().pointer; }

Vec2 Input::RightmostPoint() {
  const Touch* t = TouchWithGreatestX();
  return t ? t->position : S().pointer;
}

Vec2 Input::ScreenSize() { return S().screen; }

bool Input::GetButton(std::string_view name) {
  const ButtonState* b = FindNamed(S().buttons, name);
  return b && b->held;
}
bool Input::GetButtonDown(std::string_view name) {
  const ButtonState* b = FindNamed(S().buttons, name);
  return b && b->down;
}
bool Input::GetButtonUp(std::string_view name) {
  const ButtonState* b = FindNamed(S().buttons, name);
  return b && b->up;
}
Vec2 Input::GetAxis(std::string_view name) {
  const AxisState* a = FindNamed(S().axes, name);
  return a && a->held ? a->value : Vec2{};
}
bool Input::AxisHeld(std::string_view name) {
  const AxisState* a = FindNamed(S().axes, name);
  return a && a->held;
}

InputQueue& Input::Queue() { return S().queue; }

void Input::AddSource(std::shared_ptr<IInputSource> source) {
  if (source) S().sources.push_back(std::move(source));
}

void Input::RemoveSource(const IInputSource* source) {
  auto& list = S().sources;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == source; }), list.end());
}

void Input::Reset() { S() = State{}; }

std::shared_ptr<Input::State> Input::NewState() { return std::make_shared<State>(); }

void Input::Use(State* state) { current = state; }

void Input::BeginFrame(double time) {
  State& s = S();
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  std::vector<Vec2>& previous = s.previous;
  previous.clear();
  for (auto& t : s.touches) {
    previous.push_back(t.position);
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2{};
  }
  for (auto& b : s.buttons) b.down = b.up = false;

  // A source may remove itself while polled.
  s.polled.assign(s.sources.begin(), s.sources.end());
  for (auto& src : s.polled) src->Poll(s.queue, time);
  s.polled.clear();

  ++s.frame;
  ApplyBacklog(s);
  for (auto& e : s.queue.Take()) ApplyNew(s, std::move(e));

  for (std::size_t i = 0; i < previous.size(); ++i) {
    Touch& t = s.touches[i];
    t.delta = t.position - previous[i];
    if (t.phase == TouchPhase::Stationary && t.delta.SqrMagnitude() > 0.0f) t.phase = TouchPhase::Moved;
  }
}

}  // namespace rg
