/*
 * Converts one frame's input record to and from JSON. Describe holds the single list of record
 * fields, and both ToJson and FromJson run it, so the written and the read form share their keys.
 * The codecs handle the nested touches and their phases. Loading reports problems into a
 * LoadContext and judges success by whether its error list grew.
 */
#include "platform/input/InputFrame.h"

#include "platform/core/reflection/Fields.h"
#include "platform/input/KeyCodec.h"

namespace Engine {

template <>
struct FieldCodec<TouchPhase> : EnumCodecBase<TouchPhase, FieldCodec<TouchPhase>> {
  static constexpr std::pair<TouchPhase, std::string_view> names[] = {
      {TouchPhase::Began, TouchPhaseName(TouchPhase::Began)},
      {TouchPhase::Moved, TouchPhaseName(TouchPhase::Moved)},
      {TouchPhase::Stationary, TouchPhaseName(TouchPhase::Stationary)},
      {TouchPhase::Ended, TouchPhaseName(TouchPhase::Ended)},
      {TouchPhase::Canceled, TouchPhaseName(TouchPhase::Canceled)},
  };
};

/// {"fingerId": 0, "position": [x, y], "deltaPosition": [dx, dy], "phase": "Began"}; the
/// movement may be left out (no movement).
template <>
struct FieldCodec<Touch> {
  static bool Load(const Json& j, Touch& v, const FieldScope& s) {
    if (!j.is_object()) return s.Fail("a touch {\"fingerId\": 0, \"position\": [x, y], \"phase\": \"Began\"}", j);
    // The context may already hold errors from elsewhere, so only growth past this count fails the
    // touch.
    const std::size_t before = s.ctx.errors.size();
    // Fields load into a local touch, so v keeps its old value when one of them fails.
    Touch t;
    Fields fields = Fields::Loader(j, s.ctx, s.field);
    fields.Required("fingerId", t.fingerId).Required("position", t.position)("deltaPosition", t.deltaPosition);
    fields.Required("phase", t.phase);
    fields.WarnUnknownKeys();
    if (s.ctx.errors.size() != before) return false;
    v = t;
    return true;
  }
  static Json Dump(const Touch& t) {
    return {{"fingerId", t.fingerId},
            {"position", FieldCodec<Vector2>::Dump(t.position)},
            {"deltaPosition", FieldCodec<Vector2>::Dump(t.deltaPosition)},
            {"phase", std::string(TouchPhaseName(t.phase))}};
  }
};

void InputFrame::Describe(Fields& fields) { fields("touches", touches)("keysDown", keysDown)("wheel", wheel); }

Json InputFrame::ToJson() const {
  Json out = Json::object();
  Fields fields = Fields::Dumper(out);
  // Describe is non-const because loading fills the fields through it; here it runs with a dumper.
  const_cast<InputFrame&>(*this).Describe(fields);
  return out;
}

std::optional<InputFrame> InputFrame::FromJson(const Json& record, LoadContext& ctx) {
  if (!record.is_object()) {
    ctx.Error("", "expected an input frame object {\"touches\": [...], \"keysDown\": [...]}, got " +
                      DescribeJson(record));
    return std::nullopt;
  }
  const std::size_t before = ctx.errors.size();
  InputFrame frame;
  Fields fields = Fields::Loader(record, ctx);
  frame.Describe(fields);
  fields.WarnUnknownKeys();
  if (ctx.errors.size() != before) return std::nullopt;
  return frame;
}

std::optional<InputFrame> InputFrame::FromJson(const Json& record, std::string& error) {
  LoadContext ctx;
  auto frame = FromJson(record, ctx);
  // The context starts empty here, so its first error belongs to this record; on success error is
  // left as it was.
  if (!frame) error = ctx.errors.empty() ? "bad input frame" : ctx.errors.front();
  return frame;
}

}  // namespace Engine
