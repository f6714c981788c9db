#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/FieldCodec.h"

class Critter;

/// Why a species' count changed.
enum class ChangeCause : std::int32_t { Update = 0, Load = 1 };

/// One species' count in the statistics file.
struct CaughtStat {
  std::string name;
  std::uint32_t count = 0;
  void Describe(Engine::Fields& fields) { fields("name", name)("count", count); }
};

/// What "statistics.sav" holds: every count, in the order the names were first counted.
struct SavedStatistics {
  std::vector<CaughtStat> stats;
  void Describe(Engine::Fields& fields) { fields("stats", stats); }
};

/// How many critters of each species the player has caught, by the species' statistics
/// name; the terrarium unlocks species from it. One table for the whole game (the world's),
/// kept in the order names were first counted, with a change event per name.
class Statistics {
 public:
  using ChangeEvent = std::function<void(std::uint32_t count, ChangeCause cause)>;
  using StatisticsEvent = Engine::Event<>;
  static constexpr const char* SAVE_FILE_NAME = "statistics.sav";

  /// Raised after every load, whether it found a file or not.
  static inline StatisticsEvent OnLoadAttempt;

  static void IncrementCritterStatistic(const Critter& critter);
  static void IncrementCritterStatistic(const std::string& name);
  static void IncreaseCritterStatistic(const std::string& name, std::uint32_t amount);
  static void SetCritterStatistic(const std::string& name, std::uint32_t amount, ChangeCause cause = ChangeCause::Update);
  /// 0 for a name never counted (which adds no entry).
  static std::uint32_t GetCaughtCritterCount(const std::string& critterName);
  /// Every count, in table order.
  static std::vector<std::pair<std::string, std::uint32_t>> Table();

  static void Save();
  static void Load();
  static void Load(bool signInSuccess) { (void)signInSuccess, Load(); }

  /// A listener of one name's count (in the current world's table) while the subscription
  /// lives.
  [[nodiscard]] static Engine::Subscription SubscribeChangeEvent(const std::string& name, ChangeEvent callback);
};

/// Counts every catch into the statistics, and reloads them after each sign-in attempt.
class StatisticsManager : public Singleton<StatisticsManager> {
  ENGINE_TYPE_NAME(StatisticsManager)

 public:
  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void OnCaught(Critter* critter);
  void OnSignInAttempt(bool success);
  void OnQuitting();
};

namespace Engine {
template <>
struct FieldCodec<ChangeCause> : EnumCodecBase<ChangeCause, FieldCodec<ChangeCause>> {
  static constexpr std::pair<ChangeCause, std::string_view> names[] = {{ChangeCause::Update, "Update"},
                                                                        {ChangeCause::Load, "Load"}};
};
}  // namespace Engine
