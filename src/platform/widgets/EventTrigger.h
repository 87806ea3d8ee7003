#pragma once
#include <vector>

#include "platform/core/Action.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/widgets/UiCall.h"

namespace rg {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, Drag };

/// One entry of an event trigger: which pointer event, and what it calls.
struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerDown;
  /// Callbacks added in code.
  Action<const PointerEventData&> callback;
  /// Calls set in level data, run before `callback`.
  std::vector<UiCall> calls;
};

/// Dispatches pointer events on its node to a list of entries. The list is public and may
/// be replaced as a whole; every entry matching an event runs, in list order.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IDragHandler,
                     public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override { Dispatch(EventTriggerType::PointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { Dispatch(EventTriggerType::PointerUp, e); }
  void OnDrag(const PointerEventData& e) override { Dispatch(EventTriggerType::Drag, e); }
  void OnPointerClick(const PointerEventData& e) override { Dispatch(EventTriggerType::PointerClick, e); }

  std::vector<EventTriggerEntry> triggers;

 private:
  void Dispatch(EventTriggerType type, const PointerEventData& e);
};

template <>
struct FieldCodec<EventTriggerEntry> {
  static std::string Expected() { return "an entry {\"eventID\": \"PointerDown\", \"calls\": [...]}"; }
  static bool Load(EventTriggerEntry& out, const Json& j, LoadContext& ctx, const std::string& path);
  static void Copy(EventTriggerEntry& dst, const EventTriggerEntry& src, const CopyContext& ctx);
  static Json Dump(const EventTriggerEntry& entry);
};

}  // namespace rg
