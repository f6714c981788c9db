/*
 * Keeps the placed decorations, the units they use up and the saved arrangement in step. Start
 * asks for a load, which waits until the owned amounts are in; OnLoadTerrarium then takes a unit
 * for each saved entry and places it. Later changes are saved through BeginSaveTimer, and a failed
 * save that can be tried again comes back through OnSaved to the same timer. restored_ ties the
 * two halves together: until it is set, SaveTerrarium writes nothing. A unit taken for an object
 * that is not placed, or is removed, goes back through the asset's Return.
 */
#include "terrarium/TerrariumManager.h"

#include <algorithm>

#include "persistence/DataSaveLoad.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"

void TerrariumManager::Describe(Engine::Fields& fields) {
  fields("saveFileName", saveFileName)("layers", layers)("defaultLayerIndex", defaultLayerIndex)(
      "timeBetweenSaves", timeBetweenSaves, Engine::Range<float>{0.0f, 3600.0f})("areaMin", areaMin)("areaMax", areaMax);
  if (fields.mode() == Engine::Fields::Mode::Dump) {
    fields.State("isSaveTimerRunning", isSaveTimerRunning);
    fields.State("restored", restored_);
    fields.State("Count", Count());
    Engine::Json placed = Engine::Json::array();
    // Live has left out the empty handles, so Get is dereferenced here without a check. The data
    // can still be null, and then gives an empty name.
    for (const auto& handle : Live()) {
      const TerrariumDecoration& d = *handle.Get();
      const Engine::Vector2 p = d.transform().position();
      placed.push_back({{"name", d.data ? d.data->name() : std::string()},
                        {"object", d.gameObject().name()},
                        {"layer", SortingLayerMask::NameOf(d.LayerId())},
                        {"sortingOrder", d.SortingOrder()},
                        {"pos", {p.x, p.y}},
                        {"rot", d.SavedRotation()}});
    }
    fields.State("decorations", placed);
  }
  fields.Operation("SaveTerrarium", &TerrariumManager::SaveTerrarium);
  fields.Operation("LoadTerrarium", &TerrariumManager::LoadTerrarium);
  fields.Operation("BeginSaveTimer", &TerrariumManager::BeginSaveTimer);
  fields.Operation("SetDefaultLayer", &TerrariumManager::SetDefaultLayer);
  fields.Operation("Clear", &TerrariumManager::Clear);
}

void TerrariumManager::OnEnable() { ListenWhileEnabled(Engine::Application::Quitting, &TerrariumManager::OnQuitting); }

void TerrariumManager::OnDisable() {
  // The scene closing (back to the menu) stops the timer: a change asked to be saved is
  // saved now rather than lost with it. The placed objects are all still there.
  if (!isSaveTimerRunning) return;
  // Cleared by hand, as the stopped routine does not reach the line that clears it. Left true, it
  // would keep BeginSaveTimer from starting a timer after the next enable.
  isSaveTimerRunning = false;
  SaveTerrarium();
}

void TerrariumManager::Start() { LoadTerrarium(); }

// Copies the handles whose object still exists and is not already on its way out, keeping their
// order. An object destroyed this frame can still be reached through its handle, so the
// destroyPending test keeps it out of saves and dumps.
std::vector<Engine::Handle<TerrariumDecoration>> TerrariumManager::Live() const {
  std::vector<Engine::Handle<TerrariumDecoration>> live;
  for (const auto& handle : decorations)
    if (const TerrariumDecoration* d = handle.Get(); d && !d->gameObject().destroyPending()) live.push_back(handle);
  return live;
}

// ---- placing and removing ----------------------------------------------------------------

TerrariumDecoration* TerrariumManager::Place(const TerrariumDecorationData& decorationData) {
  // Place leaves the units alone: it returns null on failure, and both of its callers then give
  // the unit back.
  if (!decorationData.sceneObject) {
    Engine::Log::Error("The terrarium cannot place " + decorationData.name() + ": it has no sceneObject");
    return nullptr;
  }
  Engine::GameObject* copy = gameObject().world().Instantiate(*decorationData.sceneObject, &transform());
  if (!copy) return nullptr;
  auto* decoration = copy->GetComponent<TerrariumDecoration>();
  if (!decoration) {
    Engine::Log::Error("The terrarium cannot place " + decorationData.name() + ": its template " +
                       decorationData.sceneObject->name() + " has no TerrariumDecoration");
    // Without the component the copy cannot go into decorations, so it would stay in the scene
    // with nothing to save or remove it.
    Engine::Destroy(copy);
    return nullptr;
  }
  decorations.push_back(decoration->handleAs<TerrariumDecoration>());
  return decoration;
}

TerrariumDecoration* TerrariumManager::InstantiateDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData) {
  if (!decorationData) return nullptr;
  TerrariumDecoration* decoration = Place(*decorationData);
  if (!decoration) {
    // The caller took a unit for it: nothing was placed, so it is free again.
    decorationData->Return();
    return nullptr;
  }
  decoration->data = decorationData;
  // The index is clamped here too, because the setting can be written without SetDefaultLayer.
  // With three layers an index of 5 gives the last and -1 the first; with no layers the object
  // keeps the layer it came with.
  const std::vector<int> ids = layers.LayerIDs();
  if (!ids.empty()) decoration->SetLayer(ids[static_cast<std::size_t>(std::clamp(defaultLayerIndex, 0, static_cast<int>(ids.size()) - 1))]);
  // Raised once the asset and the layer are set. The overload with a position moves the object
  // only after this, so a listener must not rely on where it stands.
  OnDecorationInstantiate.Raise(decoration);
  return decoration;
}

TerrariumDecoration* TerrariumManager::InstantiateDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData,
                                                             Engine::Vector2 position, float rotation) {
  TerrariumDecoration* decoration = InstantiateDecoration(decorationData);
  if (!decoration) return nullptr;
  decoration->OnDrag(position);
  decoration->transform().SetRotation(rotation);
  return decoration;
}

void TerrariumManager::DestroyDecoration(TerrariumDecoration* decoration) {
  if (!decoration) return;
  if (decoration->data) decoration->data->Return();
  // Sweeps out handles whose object is gone as well. This comes before the event, so a listener
  // that asks for Count gets the number without this object.
  std::erase_if(decorations, [decoration](const auto& h) { return h.Get() == decoration || !h; });
  OnDecorationDestroy.Raise(decoration);
  Engine::Destroy(&decoration->gameObject());
}

void TerrariumManager::Clear() {
  for (const auto& handle : decorations) {
    TerrariumDecoration* d = handle.Get();
    if (!d) continue;
    if (d->data) d->data->Return();
    Engine::Destroy(&d->gameObject());
  }
  // Emptied at once, so OnLoadTerrarium can fill the list with new objects straight after.
  decorations.clear();
}

// ---- layers ------------------------------------------------------------------------------

bool TerrariumManager::CanGoUpLayer(const TerrariumDecoration& decoration) const {
  // LayerIDs runs from back to front, so the last id is the top. With no layers allowed there is
  // nowhere to go.
  const std::vector<int> ids = layers.LayerIDs();
  return !ids.empty() && decoration.LayerId() != ids.back();
}

bool TerrariumManager::CanGoDownLayer(const TerrariumDecoration& decoration) const {
  const std::vector<int> ids = layers.LayerIDs();
  return !ids.empty() && decoration.LayerId() != ids.front();
}

void TerrariumManager::SetDefaultLayer(int index) {
  // The inner max keeps the upper bound at 0 when there are no layers, as std::clamp needs its
  // bounds in order. With three layers, 7 becomes 2.
  defaultLayerIndex = std::clamp(index, 0, std::max(0, layers.Count() - 1));
}

// ---- saving ------------------------------------------------------------------------------

void TerrariumManager::BeginSaveTimer() {
  // An ask while the timer runs starts nothing, yet its change is not missed, since the record is
  // taken when the timer ends. At 15 seconds, changes at 0, 5 and 14 give one save at 15.
  if (!isSaveTimerRunning) saveTimer_ = StartRoutine(SaveTimer());
}

Engine::Routine TerrariumManager::SaveTimer() {
  isSaveTimerRunning = true;
  auto wait = Engine::WaitRealSeconds(timeBetweenSaves);
  co_await wait;
  // Cleared before saving, so that a failure reported during the save can start a new timer
  // through OnSaved.
  isSaveTimerRunning = false;
  SaveTerrarium();
}

void TerrariumManager::SaveTerrarium() {
  if (!restored_) {
    // Saved now, what is placed (nothing yet) would replace the player's arrangement.
    Engine::Log::Info("The terrarium is not saved before its arrangement is restored");
    return;
  }
  OnTerrariumSave.Raise();
  // Built after the event, so what a listener changes in the placed objects still goes into the
  // record.
  const SavedTerrarium record(Live(), layers);
  // The answer may come when this manager is gone, so the callback keeps a handle and asks it
  // first.
  auto alive = handleAs<TerrariumManager>();
  DataSaveLoad::SaveObject(saveFileName, record, false, [alive](bool saved) {
    if (TerrariumManager* self = alive.Get()) self->OnSaved(saved);
  });
}

void TerrariumManager::OnSaved(bool saved) {
  if (saved) {
    // A success arms the warning again; while saves stay held, it is said once and not at every
    // attempt.
    heldSaid_ = false;
    return;
  }
  if (DataSaveLoad::IsHeld(saveFileName)) {
    // Its copy could not be read: it is kept as it is, and trying again would fail the same.
    if (!heldSaid_) Engine::Log::Warning("The terrarium arrangement is not saved: its saved copy could not be read");
    heldSaid_ = true;
    return;
  }
  Engine::Log::Warning("The terrarium arrangement could not be saved; it is tried again in " +
                       std::to_string(static_cast<int>(timeBetweenSaves)) + " seconds");
  // The new attempt takes a fresh record when its timer ends, so changes made in between go with
  // it.
  if (isActiveAndEnabled()) BeginSaveTimer();
}

void TerrariumManager::OnQuitting() {
  // The last word: what is placed now, critters where they have walked to.
  if (saveTimer_.running()) StopRoutine(saveTimer_);
  // With the flag down, an OnDisable that follows does not save a second time.
  isSaveTimerRunning = false;
  SaveTerrarium();
}

// ---- restoring ---------------------------------------------------------------------------

void TerrariumManager::LoadTerrarium() {
  // Stays set while the owned amounts are awaited, which tells OnOwnershipReady that the load is
  // still to be done.
  loadAsked_ = true;
  DecorationSaveLoad* ownership = DecorationSaveLoad::Existing();
  // Subscribed once, since OnOwnershipReady calls back in here while the event is being raised.
  if (ownership && !ownershipReady_.active())
    ownershipReady_ = ownership->OnRecordReady.Subscribe([this] { OnOwnershipReady(); });
  // Restored before the owned amounts are in, every entry would find no unit and be lost.
  if (ownership && !ownership->Loaded()) return;
  auto alive = handleAs<TerrariumManager>();
  loadAsked_ = false;
  DataSaveLoad::ReadSavedObject<SavedTerrarium>(
      saveFileName,
      [alive](SavedTerrarium saved) {
        if (TerrariumManager* self = alive.Get()) self->OnLoadTerrarium(saved);
      },
      [alive] {
        if (TerrariumManager* self = alive.Get()) self->LoadFailed();
      });
}

void TerrariumManager::OnOwnershipReady() {
  // With neither flag set, as while the read is still out, there is nothing to redo here: the
  // read's own answer restores.
  if (loadAsked_) {
    LoadTerrarium();
  } else if (restored_) {
    // The owned amounts were loaded again (another sign-in): what is placed is placed anew,
    // so no asset has more placed than owned.
    OnLoadTerrarium(SavedTerrarium(Live(), layers));
  }
}

void TerrariumManager::LoadFailed() {
  // No file yet: an empty terrarium is the player's. One that could not be read or reached
  // is held by the store and nothing is saved over it.
  if (DataSaveLoad::LastReadFailure(saveFileName) == DataSaveLoad::ReadFailure::Missing) restored_ = true;
}

void TerrariumManager::OnLoadTerrarium(const SavedTerrarium& loadedTerrarium) {
  // Gives the units back before any is taken. With 3 owned and 3 placed, Use would otherwise find
  // none free for the same three objects.
  Clear();
  const std::vector<int> ids = layers.LayerIDs();
  // On a first load restored_ stays false here, so the empty terrarium is not saved over the file.
  if (ids.empty()) {
    Engine::Log::Error("The terrarium allows no sorting layer: nothing is placed");
    return;
  }
  if (loadedTerrarium.layers.size() > ids.size())
    Engine::Log::Warning(saveFileName + " has " + std::to_string(loadedTerrarium.layers.size()) +
                         " layers and the terrarium " + std::to_string(ids.size()) +
                         ": the objects of the layers beyond go on the front-most");
  // One running order for each allowed layer. If the file has 4 layers and 3 are allowed, file
  // layers 2 and 3 both go to index 2, and the objects of layer 3 carry on from where those of
  // layer 2 stopped.
  std::vector<int> nextOrder(ids.size(), 0);
  for (std::size_t i = 0; i < loadedTerrarium.layers.size(); ++i) {
    const std::size_t target = std::min(i, ids.size() - 1);
    for (const SavedDecoration& entry : loadedTerrarium.layers[i].decos) {
      const std::shared_ptr<TerrariumDecorationData> asset = entry.Decoration();
      if (!asset) {
        Engine::Log::Warning("The terrarium's " + entry.name + " is not placed again: there is no such decoration");
        continue;
      }
      // Use takes the unit. From here it belongs to the placed object, or LoadDecoration gives it
      // back.
      if (!asset->Use()) {
        Engine::Log::Warning("The terrarium's " + entry.name + " is not placed again: all " +
                             std::to_string(asset->Owned()) + " owned are placed");
        continue;
      }
      TerrariumDecoration* decoration = LoadDecoration(asset, entry.loc);
      if (!decoration) continue;
      decoration->SetLayer(ids[target]);
      // Counted only for what was placed, so entries left out make no gaps in the order.
      decoration->SetLayerOrder(nextOrder[target]++);
    }
  }
  // Set before the event, so a listener that saves is not refused.
  restored_ = true;
  OnTerrariumLoad.Raise();
}

TerrariumDecoration* TerrariumManager::LoadDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData,
                                                      const DecorLocation& location) {
  if (!decorationData) return nullptr;
  TerrariumDecoration* decoration = Place(*decorationData);
  if (!decoration) {
    decorationData->Return();
    return nullptr;
  }
  decoration->data = decorationData;
  decoration->OnDrag(location.pos);
  decoration->transform().SetRotation(location.rot);
  return decoration;
}
