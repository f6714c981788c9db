#include "persistence/SaveEnvelope.h"

#include <climits>

using Engine::Json;

namespace {
std::optional<SaveEnvelope> Fail(std::string& error, std::string why) {
  error = std::move(why);
  return std::nullopt;
}
}  // namespace

Json SaveEnvelope::ToJson() const {
  Json out = Json::object();
  out["lastSaved"] = lastSaved;
  out["saveNumber"] = saveNumber;
  out["data"] = data ? *data : Json();
  return out;
}

std::optional<SaveEnvelope> SaveEnvelope::FromJson(const Json& j, const RecordCheck& check, std::string& error) {
  if (!j.is_object()) return Fail(error, "not a save envelope: expected an object");
  const auto lastSaved = j.find("lastSaved");
  const auto saveNumber = j.find("saveNumber");
  const auto data = j.find("data");
  if (lastSaved == j.end() || !lastSaved->is_number_integer())
    return Fail(error, "\"lastSaved\" is missing or no whole number");
  if (saveNumber == j.end() || !saveNumber->is_number_unsigned() || saveNumber->get<std::uint64_t>() > UINT32_MAX)
    return Fail(error, "\"saveNumber\" is missing or no count");
  if (data == j.end()) return Fail(error, "\"data\" is missing");
  // A lastSaved past the signed 64-bit range reads as the largest, not as a negative time.
  SaveEnvelope out;
  out.lastSaved = lastSaved->is_number_unsigned() && lastSaved->get<std::uint64_t>() > INT64_MAX
                      ? INT64_MAX
                      : lastSaved->get<std::int64_t>();
  out.saveNumber = static_cast<std::uint32_t>(saveNumber->get<std::uint64_t>());
  if (!data->is_null()) {
    if (check && !check(*data, false, error)) return std::nullopt;
    out.data = *data;
  }
  return out;
}

std::optional<SaveEnvelope> SaveEnvelope::FromSavedText(const std::string& text, const RecordCheck& check, std::string& error) {
  if (text.empty()) return SaveEnvelope{};
  const auto parsed = Engine::ParseJson(text, error);
  if (!parsed) return std::nullopt;
  if (auto envelope = FromJson(*parsed, check, error)) return envelope;
  std::string bareError;
  if (!check || check(*parsed, true, bareError)) {
    SaveEnvelope wrapped;
    wrapped.data = *parsed;
    return wrapped;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> SaveEnvelope::SaveNumberIn(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::string error;
  const auto json = Engine::ParseJson(text, error);
  if (!json || !json->is_object()) return std::nullopt;
  const auto n = json->find("saveNumber");
  if (n == json->end() || !n->is_number_unsigned() || n->get<std::uint64_t>() > UINT32_MAX) return std::nullopt;
  if (json->find("lastSaved") == json->end() || json->find("data") == json->end()) return std::nullopt;
  return static_cast<std::uint32_t>(n->get<std::uint64_t>());
}

std::string SaveEnvelope::ToString() const {
  return "Wrapped Save Data - Last Saved: " + std::to_string(lastSaved) + " / Save Number: " + std::to_string(saveNumber) +
         " / Data: '" + (data ? data->dump() : std::string()) + "'";
}
