/*
 * Runs the calls and callbacks of the entries that match a pointer event, and loads, copies and
 * dumps entries through one shared field table. The four pointer hooks all end in Dispatch,
 * differing only in the event type they pass.
 */
#include "platform/widgets/EventTrigger.h"

#include "platform/codec/RecordFields.h"

namespace rg {

void EventTrigger::Dispatch(EventTriggerType type, const PointerEventData& e) {
  // Checked once per event: a callback that disables this trigger does not stop the remaining
  // matching entries.
  if (!IsActiveAndEnabled()) return;
  // A callback may replace the list: walk a copy.
  std::vector<EventTriggerEntry> entries = triggers;
  for (const auto& entry : entries) {
    if (entry.eventID != type) continue;
    InvokeAll(entry.calls);
    entry.callback.Invoke(e);
  }
}

namespace {

// Callbacks added in code belong to the original's owners: copies and dumps leave them out.
const RecordFields<EventTriggerEntry>& EntryFields() {
  // Built on first use and then shared by Load, Copy and Dump, so a field added here reaches all
  // three.
  static const RecordFields<EventTriggerEntry> fields = RecordFields<EventTriggerEntry>("an event entry")
                                                            .Field("eventID", &EventTriggerEntry::eventID)
                                                            .Required()
                                                            .Field("calls", &EventTriggerEntry::calls);
  return fields;
}

}  // namespace

bool FieldCodec<EventTriggerEntry>::Load(EventTriggerEntry& out, const Json& j, LoadContext& ctx,
                                         const std::string& path) {
  return EntryFields().Load(out, j, ctx, path);
}

void FieldCodec<EventTriggerEntry>::Copy(EventTriggerEntry& dst, const EventTriggerEntry& src, const CopyContext& ctx) {
  EntryFields().Copy(dst, src, ctx);
}

Json FieldCodec<EventTriggerEntry>::Dump(const EventTriggerEntry& entry) { return EntryFields().Dump(entry); }

}  // namespace rg
