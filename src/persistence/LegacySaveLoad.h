#pragma once

#include <functional>
#include <string>

#include "persistence/DataSaveLoad.h"

/// The older local-only reader of save files, tried once more on the progress record when
/// the save store could not read it (a signed-in player whose cloud cannot be reached still
/// gets the local record). It reads only scrambled files, never writes, never counts as a
/// read under way.
class LegacySaveLoad {
 public:
  template <class T>
  static void ReadSavedObject(const std::string& filename, std::function<void(T)> successCallback,
                              std::function<void()> unsuccessfulCallback = {}) {
    const auto texts = DataSaveLoad::Detail::LocalTexts(filename);
    if (!texts) {
      if (unsuccessfulCallback) unsuccessfulCallback();
      return;
    }
    std::string error;
    std::optional<SaveDataWrapper<T>> envelope;
    if (const auto json = Engine::ParseJson(texts->first, error)) envelope = SaveDataWrapper<T>::FromJson(*json, error);
    if (!envelope || !envelope->data) {
      DataSaveLoad::Detail::LogLoadFailure(filename, error.empty() ? "the envelope holds no record" : error);
      if (unsuccessfulCallback) unsuccessfulCallback();
      return;
    }
    Engine::Log::Info("Successfully Read Local File: " + filename);
    successCallback(std::move(*envelope->data));
  }

  /// Reports a score to a leaderboard of the game services; the answer is only logged.
  static void AddScoreToLeaderboard(const std::string& leaderboardID, std::int64_t score);
  /// The leaderboard screen, as the game shows it (its Best times panel).
  static void ShowLeaderboardUI();
};
