/*
 * Moves the owned counts between the catalogue assets and the save file. A changed count reaches
 * DecorationOwnedChange, which starts a one-frame routine ending in SaveNow; a sign-in attempt
 * starts LoadNow, whose answer lands in OnLoaded or LoadFailed. The loaded_ flag joins the two
 * paths: until it is set, SaveNow only notes the request in saveWaiting_, and the first answer
 * that sets it schedules the postponed write. Subscriptions to the assets live in listening_ and
 * last only while the component is enabled.
 */
#include "terrarium/DecorationSaveLoad.h"

#include <algorithm>

#include "foundations/Singleton.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/Statistics.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/SocialIntegration.h"
#include "terrarium/TerrariumCatalogue.h"
#include "terrarium/TerrariumDecorationData.h"

DecorationSaveLoad* DecorationSaveLoad::Existing() { return SingleInstances::Current<DecorationSaveLoad>(); }

// The new component registers itself through Awake, so the result is looked up again with Existing
// rather than taken from AddComponent.
DecorationSaveLoad* DecorationSaveLoad::Instance() {
  if (DecorationSaveLoad* live = Existing()) return live;
  Engine::World* world = Engine::World::TryCurrent();
  if (!world) return nullptr;
  Engine::GameObject& object = world->CreateObject("DecorationSaveLoad");
  object.AddComponent<DecorationSaveLoad>();
  return Existing();
}

void DecorationSaveLoad::Describe(Engine::Fields& fields) {
  // The per-asset tables are built only for a dump; "placed" lists just the assets with at least
  // one unit in use, while "owned" lists zeros too.
  if (fields.mode() == Engine::Fields::Mode::Dump) {
    Engine::Json owned = Engine::Json::object(), placed = Engine::Json::object();
    for (const auto& asset : TerrariumCatalogue::Of(gameObject().world()).decorations) {
      if (!asset) continue;
      owned[asset->name()] = asset->Owned();
      if (asset->AmountUsed() > 0) placed[asset->name()] = asset->AmountUsed();
    }
    fields.State("owned", owned);
    fields.State("placed", placed);
    fields.State("loaded", loaded_);
  }
  fields.Operation("Save", [] { DecorationSaveLoad::Save(); });
  fields.Operation("Load", [] { DecorationSaveLoad::Load(); });
  fields.Operation("WaitSave", &DecorationSaveLoad::WaitSave);
}

void DecorationSaveLoad::Awake() {
  if (!SingleInstances::Claim(*this, SingletonPolicy::KeepFirst)) {
    // The ownership of an earlier scene goes on being kept; this copy's object stays.
    Engine::Destroy(this);
    return;
  }
  // Marks the copy that won the claim. A rejected copy still gets its other callbacks, and this
  // flag keeps it from subscribing in OnEnable or releasing the live instance's claim in
  // OnDestroy.
  instance_ = true;
  if (!gameObject().transform().parent()) gameObject().world().KeepAcrossLoads(gameObject());
}

void DecorationSaveLoad::OnDestroy() {
  if (instance_) SingleInstances::Release(*this);
}

void DecorationSaveLoad::OnEnable() {
  if (!instance_) return;
  Engine::Log::Info("Mono enabled called");
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &DecorationSaveLoad::OnSignInAttempt);
  ListenWhileEnabled(TerrariumDecorationData::OnAdd, &DecorationSaveLoad::OnAdded);
  ListenWhileEnabled(TerrariumDecorationData::OnRemove, &DecorationSaveLoad::OnRemoved);
  ListenWhileEnabled(Statistics::OnLoadAttempt, [this] { statisticsLoaded_ = true; });
  ListenWhileEnabled(Engine::Application::Quitting, &DecorationSaveLoad::OnQuitting);
  // Assets already in the catalogue are picked up here; later ones arrive through OnAdd.
  for (const auto& asset : TerrariumCatalogue::Of(gameObject().world()).decorations)
    if (asset) Listen(*asset);
}

void DecorationSaveLoad::OnDisable() { listening_.clear(); }

void DecorationSaveLoad::OnAdded(TerrariumDecorationData* asset) {
  if (asset && isActiveAndEnabled()) Listen(*asset);
}

void DecorationSaveLoad::OnRemoved(TerrariumDecorationData* asset) { listening_.erase(asset); }

// Safe to repeat for the same asset: emplace keeps the first starting amount, so disabling and
// enabling before the load does not lose what was earned in between, and the assignments replace
// the old subscriptions.
void DecorationSaveLoad::Listen(TerrariumDecorationData& asset) {
  if (!loaded_) startAmounts_.emplace(asset.name(), asset.Owned());
  Listening& l = listening_[&asset];
  l.owned = asset.OnOwnedChangeInteger.Subscribe([this](int value) { DecorationOwnedChange(value); });
  if (auto* critter = dynamic_cast<TerrariumCritterData*>(&asset))
    l.critterUnits = critter->OnOwnedChangeData.Subscribe([this](TerrariumCritterData*) { CritterUnlocked(); });
}

void DecorationSaveLoad::DecorationOwnedChange(int /*value*/) { WaitSave(); }

// Only marks that the next write should include the statistics; the write itself is scheduled by
// the owned-count subscription. As that write waits a frame, the order of the two events within a
// frame does not matter.
void DecorationSaveLoad::CritterUnlocked() { unlockUnsaved_ = true; }

void DecorationSaveLoad::WaitSave() {
  if (!saveDelay.running()) saveDelay = StartRoutine(SaveDelay());
}

Engine::Routine DecorationSaveLoad::SaveDelay() {
  auto next = Engine::NextFrame();
  co_await next;
  // Cleared before SaveNow, which would otherwise find the handle running and stop the very
  // routine it is being called from.
  saveDelay = {};
  SaveNow();
}

void DecorationSaveLoad::Save() {
  if (DecorationSaveLoad* self = Instance()) self->SaveNow();
}

void DecorationSaveLoad::Load() {
  if (DecorationSaveLoad* self = Instance()) self->LoadNow();
}

// Writes the complete list, not just the changes. A direct call also cancels the scheduled save,
// since this write already covers it.
void DecorationSaveLoad::SaveNow() {
  if (saveDelay.running()) StopRoutine(saveDelay);
  saveDelay = {};
  if (!loaded_) {
    // Saved now, the starting amounts would replace the player's: written once the file
    // has answered.
    saveWaiting_ = true;
    return;
  }
  saveWaiting_ = false;
  SavedDecorationList list;
  for (const auto& asset : TerrariumCatalogue::Of(gameObject().world()).decorations)
    if (asset) list.decors.push_back({asset->name(), asset->Owned()});
  // Entries without a matching asset are appended unchanged, because the file is replaced as a
  // whole and they would vanish from it otherwise.
  list.decors.insert(list.decors.end(), unknown_.begin(), unknown_.end());
  if (unlockUnsaved_ && statisticsLoaded_) {
    // A unit a critter earned and the catches that earned it: kept as one, so that no
    // crash between the two files gives the unit twice or loses it.
    DataSaveLoad::SaveTogether together;
    Statistics::Save();
    DataSaveLoad::SaveObject(SAVE_FILE_NAME, list);
  } else {
    DataSaveLoad::SaveObject(SAVE_FILE_NAME, list);
  }
  unlockUnsaved_ = false;
}

void DecorationSaveLoad::LoadNow() {
  // The answer may come after this component is destroyed, so the callbacks hold a handle and do
  // nothing once it no longer resolves.
  auto alive = handleAs<DecorationSaveLoad>();
  DataSaveLoad::ReadSavedObject<SavedDecorationList>(
      SAVE_FILE_NAME,
      [alive](SavedDecorationList saved) {
        if (DecorationSaveLoad* self = alive.Get()) self->OnLoaded(saved);
      },
      [alive] {
        if (DecorationSaveLoad* self = alive.Get()) self->LoadFailed();
      });
}

std::shared_ptr<TerrariumDecorationData> DecorationSaveLoad::FindData(const std::string& name) const {
  for (const auto& asset : TerrariumCatalogue::Of(gameObject().world()).decorations)
    if (asset && asset->name() == name) return asset;
  return nullptr;
}

// Applies the file entry by entry; an asset the file does not mention keeps its amount in memory.
void DecorationSaveLoad::OnLoaded(const SavedDecorationList& savedDecors) {
  const bool first = !loaded_;
  bool changedMeanwhile = false;
  // Rebuilt on each load, or a second load would add the same unknown entries again and the next
  // save would write them twice.
  unknown_.clear();
  for (const SavedDecoration& entry : savedDecors.decors) {
    const std::shared_ptr<TerrariumDecorationData> asset = FindData(entry.name);
    if (!asset) {
      // A decoration this version does not have: its units stay in the file.
      unknown_.push_back(entry);
      continue;
    }
    int count = entry.count;
    if (count < 0) {
      Engine::Log::Warning("DecorationData.sav holds " + std::to_string(count) + " units of " + entry.name +
                           "; it is read as none");
      count = 0;
    }
    if (first) {
      // Units earned or bought before the file answered go on top of the player's.
      const auto start = startAmounts_.find(entry.name);
      // The gain is the amount now less the amount at joining. With 2 at the start, 5 now and 10
      // in the file, meanwhile is 3 and the asset ends with 13. An asset without a recorded start
      // adds 0.
      const int meanwhile = start == startAmounts_.end() ? 0 : asset->Owned() - start->second;
      if (meanwhile != 0) changedMeanwhile = true;
      count += meanwhile;
    }
    // A notifying change would reach DecorationOwnedChange and schedule a save of what was just
    // read.
    asset->SetOwnedWithoutNotify(count);
  }
  // Set before the save is scheduled and the event raised, so that listeners asking Loaded() get
  // true and SaveNow no longer postpones.
  loaded_ = true;
  if (first && (changedMeanwhile || saveWaiting_)) WaitSave();
  OnRecordReady.Raise();
}

// For any failure but a missing file loaded_ keeps its value, so before a first successful answer
// saves stay postponed and the stored amounts are not overwritten.
void DecorationSaveLoad::LoadFailed() {
  // No file yet: the amounts in memory are the player's. One that could not be read or
  // reached is held by the store, and a later load still puts this run's changes on top.
  if (DataSaveLoad::LastReadFailure(SAVE_FILE_NAME) != DataSaveLoad::ReadFailure::Missing) return;
  const bool first = !loaded_;
  loaded_ = true;
  if (first && saveWaiting_) WaitSave();
  OnRecordReady.Raise();
}

void DecorationSaveLoad::OnQuitting() {
  // No further frame can be counted on to finish the delayed routine, so a pending save is written
  // at once. If the file has not answered yet, SaveNow still writes nothing.
  if (saveDelay.running() || saveWaiting_) SaveNow();
}
