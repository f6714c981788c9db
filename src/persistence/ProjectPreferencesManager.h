#pragma once

#include <memory>
#include <optional>

#include "foundations/Singleton.h"
#include "persistence/SaveDataClass.h"
#include "platform/core/Event.h"

/// Owns the progress record: loads it each time a sign-in attempt ends (from the cloud when
/// signed in, else the local file; the older reader next; a fresh record last), keeps it for
/// the level mode and the powerups, and saves it when asked.
class ProjectPreferencesManager : public Singleton<ProjectPreferencesManager> {
  ENGINE_TYPE_NAME(ProjectPreferencesManager)

 public:
  using DataLoadedEvent = Engine::Event<SaveDataClass>;
  static constexpr const char* saveGameString = "CritterSaveDataTest.sav";

  /// Raised with the record after each load that found one.
  DataLoadedEvent OnDataLoaded;
  /// Raised whenever a record is in memory anew: after each load that found one (after
  /// OnDataLoaded) and when a fresh one was made because none was found. What mirrors the
  /// record (the powerup counts) takes it from here, not before.
  Engine::Event<> OnRecordReady;
  /// The record in memory; none until the first load finished.
  std::optional<SaveDataClass> currentlyLoadedData;

  void LoadData();
  void SaveData();
  /// The record, loading it first if there is none yet (a local load finishes at once).
  std::optional<SaveDataClass>& GetLoadedData();
  void SaveRemoveAds() { SaveData(); }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void OnSignInAttempt(bool success);
  void Loaded(SaveDataClass record);
  void Fresh();

};
