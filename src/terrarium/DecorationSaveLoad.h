#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/reflection/Fields.h"

class TerrariumDecorationData;

/// Keeps "DecorationData.sav": how many units of every catalogue asset the player owns. It
/// writes the file one frame after any owned count changes (all changes of a frame in one
/// save) and reads it back after every sign-in attempt. One live instance a world, kept
/// across scene loads; a second one in a later scene removes itself (only itself).
///
/// What it adds to keep the player's units whole:
///   - nothing is saved before the file's first load has answered (the starting amounts
///     would replace the player's), and amounts changed before that go on top of the load;
///   - entries of the file for assets this game does not know are kept and written back;
///   - a unit a critter earned is saved together with the catches that earned it.
class DecorationSaveLoad : public Engine::Component {
  ENGINE_TYPE_NAME(DecorationSaveLoad)

 public:
  static constexpr const char* SAVE_FILE_NAME = "DecorationData.sav";

  /// One asset's owned amount in the file.
  struct SavedDecoration {
    std::string name;
    int count = 0;
    void Describe(Engine::Fields& fields) { fields("name", name)("count", count); }
  };
  struct SavedDecorationList {
    std::vector<SavedDecoration> decors;
    void Describe(Engine::Fields& fields) { fields("decors", decors); }
  };

  /// The current world's live instance, made (on an object "DecorationSaveLoad" kept across
  /// loads) when there is none; nullptr only without a world.
  static DecorationSaveLoad* Instance();
  /// The live instance if there is one, without making it.
  static DecorationSaveLoad* Existing();

  /// Raised whenever the owned amounts in memory are the player's: after each load that
  /// found the file, and once when there was none to find.
  Engine::Event<> OnRecordReady;

  /// Schedules a save for the next frame unless one is scheduled.
  void WaitSave();
  /// Writes the file now (any scheduled save is then not needed).
  static void Save();
  /// Reads the file and applies it.
  static void Load();
  /// Whether the owned amounts are the player's (the file answered, or there was none).
  bool Loaded() const { return loaded_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SaveNow();
  void LoadNow();
  void OnSignInAttempt(bool success) { (void)success, LoadNow(); }
  void OnAdded(TerrariumDecorationData* asset);
  void OnRemoved(TerrariumDecorationData* asset);
  void Listen(TerrariumDecorationData& asset);
  void DecorationOwnedChange(int value);
  void CritterUnlocked();
  void OnLoaded(const SavedDecorationList& savedDecors);
  void LoadFailed();
  void OnQuitting();
  std::shared_ptr<TerrariumDecorationData> FindData(const std::string& name) const;
  Engine::Routine SaveDelay();

  bool instance_ = false;
  Engine::RoutineHandle saveDelay;
  bool loaded_ = false;
  bool saveWaiting_ = false;      // a save asked for before the first load answered
  bool unlockUnsaved_ = false;    // a critter unit earned since the last save
  bool statisticsLoaded_ = false; // the catches in memory are the player's
  /// Each asset's amount when it joined, so that what changed before the first load goes on
  /// top of the loaded amount.
  std::map<std::string, int> startAmounts_;
  /// Entries of the file no registered asset has (a decoration of another version).
  std::vector<SavedDecoration> unknown_;
  /// What it hears of each registered asset: its owned count, and a critter's units.
  struct Listening {
    Engine::Subscription owned;
    Engine::Subscription critterUnits;
  };
  std::map<const TerrariumDecorationData*, Listening> listening_;
};
