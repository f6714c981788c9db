#pragma once

#include <cstdint>
#include <string>

#include "foundations/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Json.h"

/// Reports the game's analytics: every level's end with its result, time and the best
/// capture combo, and each powerup used. It also counts which critters cut the line.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  ENGINE_TYPE_NAME(AnalyticsManager)

 public:
  /// Every event sent, with its parameters in order: the trace's view of the analytics.
  static inline Engine::Event<std::string, Engine::Json> OnSend;

  /// The best capture combo since the game started; never reset.
  std::uint8_t highestCaptureCombo = 0;
  std::uint8_t SpiderBugDamage = 0;
  std::uint8_t SlaterBugDamage = 0;
  std::uint8_t LadyBugDamage = 0;

  /// Sends "level_Complete", then clears the cut counters.
  void LevelEnd(std::uint8_t levelno, bool winLevel, double timeTaken);
  void powerupUsed(const std::string& powerup, std::uint8_t levelno);
  void BugDidDamage(const std::string& tag);
  void SubmitCombo(int combo);
  /// Any other event (the level mode's "level_lost").
  void Send(const std::string& name, const Engine::Json& parameters);

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void OnBugDidDamage(std::string tag) { BugDidDamage(tag); }
};
