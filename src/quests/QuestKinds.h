#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/reflection/FieldCodec.h"
#include "quests/Quest.h"

class Critter;
class CritterData;

namespace Vesprin::Quests {

/// Every critter caught counts.
class CatchBugsQuest : public Quest {
  ENGINE_TYPE_NAME(CatchBugsQuest)

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override { capture_.Reset(); }
  void OnCritterCapture(Critter* critter);
  /// Whether this critter counts.
  virtual bool Accepts(const Critter& /*critter*/) const { return true; }

  Engine::Subscription capture_;
};

/// Golden critters caught count.
class CatchGoldenBugs : public CatchBugsQuest {
  ENGINE_TYPE_NAME(CatchGoldenBugs)

 protected:
  bool Accepts(const Critter& critter) const override;
};

/// Critters of one species caught count (by the species' asset name).
class CatchSpecificBugQuest : public CatchBugsQuest {
  ENGINE_TYPE_NAME(CatchSpecificBugQuest)

 public:
  std::shared_ptr<CritterData> goalCritter;  // setting

 protected:
  bool Accepts(const Critter& critter) const override;
  void PublicFields(Engine::Fields& fields) override;
};

/// Every level played to its end counts, won or lost.
class PlayLevelsQuest : public Quest {
  ENGINE_TYPE_NAME(PlayLevelsQuest)

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override { levelEnd_.Reset(); }

  Engine::Subscription levelEnd_;
};

/// Winning one level, drawn when the quest is chosen, counts: never the first level, never
/// the highest one open (a level already beaten, played again).
class BeatLevelQuest : public Quest {
  ENGINE_TYPE_NAME(BeatLevelQuest)

 public:
  int levelDisp = 0;  // the target as the player reads it: level + 1
  int level() const { return level_; }
  void SetLevel(int level) {
    level_ = level;
    levelDisp = level + 1;
  }

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override { levelEnd_.Reset(); }
  void OnSelectQuest() override;
  std::string GetSaveData() const override { return std::to_string(level_); }
  bool LoadSaveData(const std::string& data) override;
  void PublicFields(Engine::Fields& fields) override;
  /// The level won counts when it is the target and the player did not die.
  virtual bool Counts(int level, bool didDie) const { return level == level_ && !didDie; }

  Engine::Subscription levelEnd_;

 private:
  int level_ = 0;
};

/// Winning the target level without losing a life counts. A life lost anywhere (the endless
/// mode too) spoils it until the lives have once run out in a level: the game's own rule,
/// kept as it is.
class NoDamageQuest : public BeatLevelQuest {
  ENGINE_TYPE_NAME(NoDamageQuest)

 public:
  bool healthLost() const { return healthLost_; }

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override;
  bool Counts(int level, bool didDie) const override { return BeatLevelQuest::Counts(level, didDie) && !healthLost_; }

 private:
  void HealthLost() { healthLost_ = true; }
  void AllHealthLost() { healthLost_ = false; }

  bool healthLost_ = false;
  Engine::Subscription healthLostSub_;
  Engine::Subscription noHealthSub_;
};

/// An endless run of at least timeGoal seconds counts.
class RushModeQuest : public Quest {
  ENGINE_TYPE_NAME(RushModeQuest)

 public:
  float timeGoal = 60.0f;  // setting

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override { infiniteEnd_.Reset(); }
  void PublicFields(Engine::Fields& fields) override;

  Engine::Subscription infiniteEnd_;
};

/// Each use of one powerup counts.
class UsePowerup : public Quest {
  ENGINE_TYPE_NAME(UsePowerup)

 public:
  enum class PowerUp : std::int32_t { DoubleDamage = 0, ReinforcedNet = 1 };
  PowerUp powerUpSelected = PowerUp::DoubleDamage;  // setting

 protected:
  void OnEnableQuest() override;
  void OnDisableQuest() override { used_.Reset(); }
  void PublicFields(Engine::Fields& fields) override;

  Engine::Subscription used_;
};

}  // namespace Vesprin::Quests

namespace Engine {
template <>
struct FieldCodec<Vesprin::Quests::UsePowerup::PowerUp>
    : EnumCodecBase<Vesprin::Quests::UsePowerup::PowerUp, FieldCodec<Vesprin::Quests::UsePowerup::PowerUp>> {
  static constexpr std::pair<Vesprin::Quests::UsePowerup::PowerUp, std::string_view> names[] = {
      {Vesprin::Quests::UsePowerup::PowerUp::DoubleDamage, "DoubleDamage"},
      {Vesprin::Quests::UsePowerup::PowerUp::ReinforcedNet, "ReinforcedNet"}};
};
}  // namespace Engine
