#include "platform/widgets/EventTrigger.h"

#include "platform/assets/FieldCodecs.h"

namespace rg {

void EventTrigger::Dispatch(EventTriggerType type, const PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  // A callback may replace the list: walk a copy.
  std::vector<EventTriggerEntry> entries = triggers;
  for (const auto& entry : entries) {
    if (entry.eventID != type) continue;
    InvokeAll(entry.calls);
    entry.callback.Invoke(e);
  }
}

bool FieldCodec<EventTriggerEntry>::Load(EventTriggerEntry& out, const Json& j, LoadContext& ctx,
                                         const std::string& path) {
  if (!j.is_object() || !j.contains("eventID")) return false;
  for (const auto& [key, value] : j.items()) {
    if (key == "eventID")
      codec::LoadValue(out.eventID, value, ctx, path + "/eventID");
    else if (key == "calls")
      codec::LoadValue(out.calls, value, ctx, path + "/calls");
    else
      ctx.Error(path + "/" + key, "unknown key '" + key + "' in an event entry (expected eventID, calls)");
  }
  return true;
}

void FieldCodec<EventTriggerEntry>::Copy(EventTriggerEntry& dst, const EventTriggerEntry& src,
                                         const CopyContext& ctx) {
  // Callbacks added in code belong to the original's owners; a copy starts without them.
  dst.eventID = src.eventID;
  codec::CopyValue(dst.calls, src.calls, ctx);
}

Json FieldCodec<EventTriggerEntry>::Dump(const EventTriggerEntry& entry) {
  return Json{{"eventID", FieldCodec<EventTriggerType>::Dump(entry.eventID)},
              {"calls", FieldCodec<std::vector<UiCall>>::Dump(entry.calls)}};
}

}  // namespace rg
