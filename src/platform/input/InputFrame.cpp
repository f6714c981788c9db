#include "platform/input/InputFrame.h"

namespace Engine {
namespace {

Json PointJson(Vector2 p) { return Json::array({p.x, p.y}); }

bool ReadPoint(const Json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

}  // namespace

Json InputFrame::ToJson() const {
  Json touchList = Json::array();
  for (const Touch& t : touches) {
    touchList.push_back({{"fingerId", t.fingerId},
                         {"position", PointJson(t.position)},
                         {"deltaPosition", PointJson(t.deltaPosition)},
                         {"phase", std::string(TouchPhaseName(t.phase))}});
  }
  Json keyList = Json::array();
  for (Key k : keysDown) keyList.push_back(std::string(KeyName(k)));
  return {{"touches", std::move(touchList)}, {"keysDown", std::move(keyList)}};
}

std::optional<InputFrame> InputFrame::FromJson(const Json& record, std::string& error) {
  if (!record.is_object()) {
    error = "expected an input frame object, got " + DescribeJson(record);
    return std::nullopt;
  }
  InputFrame frame;
  if (const auto it = record.find("touches"); it != record.end()) {
    if (!it->is_array()) {
      error = "\"touches\": expected a list, got " + DescribeJson(*it);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& j = (*it)[i];
      const std::string where = "\"touches\"[" + std::to_string(i) + "]: ";
      Touch t;
      if (!j.is_object() || !j.contains("fingerId") || !j["fingerId"].is_number_integer()) {
        error = where + "expected an integer \"fingerId\", got " + DescribeJson(j);
        return std::nullopt;
      }
      t.fingerId = j["fingerId"].get<int>();
      if (!j.contains("position") || !ReadPoint(j["position"], t.position)) {
        error = where + "expected \"position\" as [x, y]";
        return std::nullopt;
      }
      if (j.contains("deltaPosition") && !ReadPoint(j["deltaPosition"], t.deltaPosition)) {
        error = where + "expected \"deltaPosition\" as [x, y]";
        return std::nullopt;
      }
      const auto phase = j.contains("phase") && j["phase"].is_string()
                             ? ParseTouchPhase(j["phase"].get<std::string>())
                             : std::nullopt;
      if (!phase) {
        error = where + "expected \"phase\" as Began, Moved, Stationary, Ended or Canceled";
        return std::nullopt;
      }
      t.phase = *phase;
      frame.touches.push_back(t);
    }
  }
  if (const auto it = record.find("keysDown"); it != record.end()) {
    if (!it->is_array()) {
      error = "\"keysDown\": expected a list, got " + DescribeJson(*it);
      return std::nullopt;
    }
    for (const Json& j : *it) {
      const auto key = j.is_string() ? ParseKey(j.get<std::string>()) : std::nullopt;
      if (!key) {
        error = "\"keysDown\": expected a key name (Space), got " + DescribeJson(j);
        return std::nullopt;
      }
      frame.keysDown.push_back(*key);
    }
  }
  return frame;
}

}  // namespace Engine
