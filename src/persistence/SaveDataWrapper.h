#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"
#include "persistence/SaveEnvelope.h"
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
    std::optional<SaveEnvelope> envelope = SaveEnvelope::FromJson(j, &Check, error);
    if (!envelope) return std::nullopt;
    return FromEnvelope(*envelope);
  }

  /// A bare record (data saved without an envelope), or nothing with `error` saying why.
  static std::optional<T> RecordFromJson(const Engine::Json& j, std::string& error) {
    T record{};
    if (!Load(j, false, record, error)) return std::nullopt;
    return record;
  }

  /// Whether JSON reads as a T: the store's check of this record type.
  static bool Check(const Engine::Json& j, bool strict, std::string& error) {
    T record{};
    return Load(j, strict, record, error);
  }

  /// The typed view of an envelope the store handed over (its record already checked).
  static SaveDataWrapper FromEnvelope(const SaveEnvelope& envelope) {
    SaveDataWrapper out;
    out.lastSaved = envelope.lastSaved;
    out.saveNumber = envelope.saveNumber;
    if (envelope.data) {
      std::string error;
      T record{};
      if (Load(*envelope.data, false, record, error)) out.data = std::move(record);
    }
    return out;
  }
  SaveEnvelope ToEnvelope() const {
    SaveEnvelope out;
    out.lastSaved = lastSaved;
    out.saveNumber = saveNumber;
    if (data) out.data = Engine::FieldCodec<T>::Dump(*data);
    return out;
  }

  /// For logs.
  std::string ToString() const {
    return "Wrapped Save Data - Last Saved: " + std::to_string(lastSaved) + " / Save Number: " +
           std::to_string(saveNumber) + " / Data: '" + (data ? Engine::FieldCodec<T>::Dump(*data).dump() : std::string()) + "'";
  }

 private:
  static bool Load(const Engine::Json& j, bool strict, T& record, std::string& error) {
    Engine::LoadContext ctx;
    ctx.file = "save data";
    if (!Engine::FieldCodec<T>::Load(j, record, {ctx, "data"}) || !ctx.ok()) {
      error = ctx.errors.empty() ? "the record does not read" : ctx.errors.front();
      return false;
    }
    if (strict && !ctx.warnings.empty()) {
      error = ctx.warnings.front();
      return false;
    }
    return true;
  }
};
