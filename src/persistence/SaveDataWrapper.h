#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/LoadContext.h"

/// What every save file holds: the record, when it was saved and how many times before.
/// The keys come in this order, in local files and cloud saves alike:
///   {"lastSaved": <file time>, "saveNumber": <n>, "data": {...the record...}}
/// An empty envelope (lastSaved 0, saveNumber 0) has no record.
template <class T>
struct SaveDataWrapper {
  std::int64_t lastSaved = 0;
  std::uint32_t saveNumber = 0;
  std::optional<T> data;

  SaveDataWrapper() = default;
  explicit SaveDataWrapper(T record) : data(std::move(record)) {}

  /// When it was saved, as the device's local time; set from a UTC time.
  Engine::LocalTime LastSaved() const { return Engine::Clock::ToLocal(Engine::Clock::FromFileTime(lastSaved)); }
  void SetLastSaved(Engine::ClockTime utc) { lastSaved = Engine::Clock::ToFileTime(utc); }

  Engine::Json ToJson() const {
    Engine::Json out = Engine::Json::object();
    out["lastSaved"] = lastSaved;
    out["saveNumber"] = saveNumber;
    out["data"] = data ? Engine::FieldCodec<T>::Dump(*data) : Engine::Json();
    return out;
  }

  /// The envelope in `j`, or nothing with `error` saying why (a key missing or of the wrong
  /// kind, or a record that does not read).
  static std::optional<SaveDataWrapper> FromJson(const Engine::Json& j, std::string& error) {
    if (!j.is_object()) return Fail(error, "not a save envelope: expected an object");
    const auto at = [&](const char* key) { return j.find(key); };
    if (at("lastSaved") == j.end() || !at("lastSaved")->is_number_integer())
      return Fail(error, "\"lastSaved\" is missing or no whole number");
    if (at("saveNumber") == j.end() || !at("saveNumber")->is_number_unsigned() ||
        at("saveNumber")->template get<std::uint64_t>() > UINT32_MAX)
      return Fail(error, "\"saveNumber\" is missing or no count");
    if (at("data") == j.end()) return Fail(error, "\"data\" is missing");
    SaveDataWrapper out;
    out.lastSaved = at("lastSaved")->template get<std::int64_t>();
    out.saveNumber = static_cast<std::uint32_t>(at("saveNumber")->template get<std::uint64_t>());
    if (!at("data")->is_null()) {
      std::optional<T> record = RecordFromJson(*at("data"), error);
      if (!record) return std::nullopt;
      out.data = std::move(record);
    }
    return out;
  }

  /// A bare record (data saved without an envelope), or nothing with `error` saying why.
  static std::optional<T> RecordFromJson(const Engine::Json& j, std::string& error) {
    Engine::LoadContext ctx;
    ctx.file = "save data";
    T record{};
    if (!Engine::FieldCodec<T>::Load(j, record, {ctx, "data"}) || !ctx.ok()) {
      error = ctx.errors.empty() ? "the record does not read" : ctx.errors.front();
      return std::nullopt;
    }
    return record;
  }

  /// For logs.
  std::string ToString() const {
    return "Wrapped Save Data - Last Saved: " + std::to_string(lastSaved) + " / Save Number: " +
           std::to_string(saveNumber) + " / Data: '" + (data ? Engine::FieldCodec<T>::Dump(*data).dump() : std::string()) + "'";
  }

 private:
  static std::optional<SaveDataWrapper> Fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
  }
};
