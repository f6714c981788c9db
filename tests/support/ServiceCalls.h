/*
 * Keeps the arguments a service callback was called with, and the frame it was called in, so a
 * test can step the world and read them afterwards. Leaderboard entries become plain strings that
 * compare with one equality.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Time.h"
#include "platform/services/GameServices.h"

namespace TestSupport {

/// A game services answer once it has come, and the frame it came in.
template <class... Args>
struct Answer {
  std::optional<std::tuple<Args...>> got;
  std::int64_t frame = -1;
  // The callback holds a pointer to this object, which must stay alive and in place until the
  // answer comes. A later call replaces the earlier values.
  std::function<void(Args...)> Callback() {
    return [this](Args... args) {
      got.emplace(std::move(args)...);
      frame = Engine::Time::frameCount();
    };
  }
  template <std::size_t I>
  const auto& Get() const {
    // `got` must hold a value here: reading it before the answer is undefined behaviour.
    return std::get<I>(*got);
  }
};
using StatusAnswer = Answer<Engine::ServiceStatus>;
using GameAnswer = Answer<Engine::ServiceStatus, Engine::SavedGame>;
using BytesAnswer = Answer<Engine::ServiceStatus, std::string>;
using OkAnswer = Answer<bool>;
using ScoresAnswer =
    Answer<bool, std::vector<Engine::LeaderboardEntry>, std::optional<Engine::LeaderboardEntry>>;

/// "ana 300 #2": a leaderboard line as the tests compare it.
inline std::string Line(const Engine::LeaderboardEntry& e) {
  return e.player + " " + std::to_string(e.score) + " #" + std::to_string(e.rank);
}
inline std::vector<std::string> Lines(const std::vector<Engine::LeaderboardEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(Line(e));
  return out;
}

}  // namespace TestSupport
