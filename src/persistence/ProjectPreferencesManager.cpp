#include "persistence/ProjectPreferencesManager.h"

#include "persistence/DataSaveLoad.h"
#include "persistence/LegacySaveLoad.h"
#include "platform/core/Log.h"
#include "services/SocialIntegration.h"

void ProjectPreferencesManager::Describe(Engine::Fields& fields) {
  fields.State("currentlyLoadedData", currentlyLoadedData ? Engine::FieldCodec<SaveDataClass>::Dump(*currentlyLoadedData)
                                                          : Engine::Json());
  fields.State("holdingSaves", holdCloudSaves_);
  fields.Operation("LoadData", &ProjectPreferencesManager::LoadData);
  fields.Operation("SaveData", &ProjectPreferencesManager::SaveData);
}

void ProjectPreferencesManager::OnEnable() {
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &ProjectPreferencesManager::OnSignInAttempt);
}

void ProjectPreferencesManager::OnSignInAttempt(bool /*success*/) { LoadData(); }

void ProjectPreferencesManager::LoadData() {
  const bool cloud = SocialIntegration::IsSignedIn();
  auto alive = handleAs<ProjectPreferencesManager>();
  DataSaveLoad::ReadSavedObject<SaveDataClass>(
      saveGameString, [alive](SaveDataClass record) {
        if (ProjectPreferencesManager* self = alive.Get()) self->Loaded(std::move(record));
      },
      [alive, cloud] {
        if (!alive) return;
        LegacySaveLoad::ReadSavedObject<SaveDataClass>(
            saveGameString,
            [alive](SaveDataClass record) {
              if (ProjectPreferencesManager* self = alive.Get()) self->Loaded(std::move(record));
            },
            [alive, cloud] {
              if (ProjectPreferencesManager* self = alive.Get()) self->Fresh(cloud);
            });
      });
}

void ProjectPreferencesManager::Loaded(SaveDataClass record) {
  holdCloudSaves_ = false;
  currentlyLoadedData = record;
  OnDataLoaded.Raise(record);
}

void ProjectPreferencesManager::Fresh(bool cloudRead) {
  currentlyLoadedData = SaveDataClass{};
  if (SocialIntegration::Initialized() && !SocialIntegration::AttemptFinished()) {
    // A load asked for before the sign-in has answered (the powerups wake first) finds no
    // local file for a player whose progress is in the cloud. Saved now, this fresh record
    // would be the newer copy when the sign-in's own load merges, and would replace the
    // player's progress there; the load after the sign-in brings the real record.
    return;
  }
  if (cloudRead && DataSaveLoad::LastReadFailure(saveGameString) == DataSaveLoad::ReadFailure::Unreachable) {
    // The cloud copy could not be reached, which does not mean there is none: a fresh record
    // saved now would replace the player's progress there. The game plays on from a fresh
    // record and saves nothing until a later load finds the real one.
    holdCloudSaves_ = true;
    Engine::Log::Warning("The progress could not be read from the cloud; starting afresh without saving over it");
    return;
  }
  SaveData();
}

void ProjectPreferencesManager::SaveData() {
  if (!currentlyLoadedData) return;
  if (holdCloudSaves_) {
    Engine::Log::Warning("The progress is not saved: the cloud copy could not be read this run and would be replaced");
    return;
  }
  DataSaveLoad::SaveObject(saveGameString, *currentlyLoadedData);
}

std::optional<SaveDataClass>& ProjectPreferencesManager::GetLoadedData() {
  if (!currentlyLoadedData) LoadData();
  return currentlyLoadedData;
}
