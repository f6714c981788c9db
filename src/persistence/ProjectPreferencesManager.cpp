#include "persistence/ProjectPreferencesManager.h"

#include "persistence/DataSaveLoad.h"
#include "persistence/LegacySaveLoad.h"
#include "platform/core/Log.h"
#include "services/SocialIntegration.h"

void ProjectPreferencesManager::Describe(Engine::Fields& fields) {
  fields.State("currentlyLoadedData", currentlyLoadedData ? Engine::FieldCodec<SaveDataClass>::Dump(*currentlyLoadedData)
                                                          : Engine::Json());
  fields.State("holdingSaves", DataSaveLoad::IsHeld(saveGameString));
  fields.Operation("LoadData", &ProjectPreferencesManager::LoadData);
  fields.Operation("SaveData", &ProjectPreferencesManager::SaveData);
}

void ProjectPreferencesManager::OnEnable() {
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &ProjectPreferencesManager::OnSignInAttempt);
}

void ProjectPreferencesManager::OnSignInAttempt(bool /*success*/) { LoadData(); }

void ProjectPreferencesManager::LoadData() {
  auto alive = handleAs<ProjectPreferencesManager>();
  DataSaveLoad::ReadSavedObject<SaveDataClass>(
      saveGameString, [alive](SaveDataClass record) {
        if (ProjectPreferencesManager* self = alive.Get()) self->Loaded(std::move(record));
      },
      [alive] {
        if (!alive) return;
        LegacySaveLoad::ReadSavedObject<SaveDataClass>(
            saveGameString,
            [alive](SaveDataClass record) {
              if (ProjectPreferencesManager* self = alive.Get()) self->Loaded(std::move(record));
            },
            [alive] {
              if (ProjectPreferencesManager* self = alive.Get()) self->Fresh();
            });
      });
}

void ProjectPreferencesManager::Loaded(SaveDataClass record) {
  currentlyLoadedData = record;
  OnDataLoaded.Raise(record);
  OnRecordReady.Raise();
}

void ProjectPreferencesManager::Fresh() {
  currentlyLoadedData = SaveDataClass{};
  OnRecordReady.Raise();
  if (SocialIntegration::Initialized() && !SocialIntegration::AttemptFinished()) {
    // A load asked for before the sign-in has answered (the powerups wake first) finds no
    // local file for a player whose progress is in the cloud. Saved now, this fresh record
    // would be the newer copy when the sign-in's own load merges, and would replace the
    // player's progress there; the load after the sign-in brings the real record.
    return;
  }
  // A copy that is there but could not be read or reached is held by the store: the game
  // plays on from the fresh record and saves nothing over it.
  if (DataSaveLoad::IsHeld(saveGameString)) return;
  SaveData();
}

void ProjectPreferencesManager::SaveData() {
  if (!currentlyLoadedData) return;
  DataSaveLoad::SaveObject(saveGameString, *currentlyLoadedData);
}

std::optional<SaveDataClass>& ProjectPreferencesManager::GetLoadedData() {
  if (!currentlyLoadedData) LoadData();
  return currentlyLoadedData;
}
