#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Json.h"

/// The envelope of every save file as the save store handles it, whatever the record: when
/// it was saved (a file time, 100 ns steps since 1601), how many saves came before, and the
/// record as JSON. The keys come in this order, in local files and cloud saves alike:
///   {"lastSaved": <file time>, "saveNumber": <n>, "data": {...the record...}}
/// An empty envelope (lastSaved 0, saveNumber 0) has no record.
struct SaveEnvelope {
  std::int64_t lastSaved = 0;
  std::uint32_t saveNumber = 0;
  std::optional<Engine::Json> data;

  /// Whether `data` reads as the record it should be; `error` says why not. Each record
  /// type gives its own (its settings list loading it), so that a file holding something
  /// else is told apart from a file holding the record. `strict` also refuses keys the
  /// record does not have: a record inside an envelope may come from a newer version with
  /// more fields, but JSON taken for a bare record must be nothing else.
  using RecordCheck = std::function<bool(const Engine::Json& data, bool strict, std::string& error)>;

  Engine::Json ToJson() const;
  /// The envelope in `j` with a record that passes `check`, or nothing with `error` saying
  /// why (a key missing or of the wrong kind, a record that does not read).
  static std::optional<SaveEnvelope> FromJson(const Engine::Json& j, const RecordCheck& check, std::string& error);
  /// A saved game's text: an envelope; else a bare record (saved without one), wrapped; an
  /// empty text is an empty envelope. Nothing (with `error`) for text that is neither: a
  /// damaged copy, not an empty one. Without a check any JSON reads as a bare record.
  static std::optional<SaveEnvelope> FromSavedText(const std::string& text, const RecordCheck& check, std::string& error);
  /// Only the save number of an envelope's text, when it holds one.
  static std::optional<std::uint32_t> SaveNumberIn(const std::string& text);

  /// "Wrapped Save Data - Last Saved: <n> / Save Number: <n> / Data: '<record>'", for logs.
  std::string ToString() const;
};
