#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"
#include "terrarium/SavedTerrarium.h"
#include "terrarium/SortingLayerMask.h"

class TerrariumDecoration;
class TerrariumDecorationData;

/// The terrarium scene's keeper of placed objects: it places a copy of a catalogue asset's
/// template (the caller has taken the unit), removes one (giving the unit back), keeps each
/// on one of the allowed sorting layers, restores the saved arrangement as the scene starts
/// and saves it to "terrarium.sav" at most once per `timeBetweenSaves` seconds of real time.
/// The newest manager is the Instance.
///
/// What it adds to keep the arrangement whole:
///   - it restores only once the owned amounts are the player's (the ownership file has
///     answered), and saves nothing before it has restored, so a start that could not count
///     the units never saves an emptied terrarium over the player's;
///   - saved objects it cannot place again (an asset this version lacks, more placed than
///     owned) are left out with a warning; their units stay owned;
///   - a save that fails is tried again and said, never dropped; an orderly quit, and the
///     scene closing with a save pending, save at once.
class TerrariumManager : public Singleton<TerrariumManager, SingletonPolicy::TakeNewest> {
  ENGINE_TYPE_NAME(TerrariumManager)

 public:
  using TerrariumEvent = Engine::Event<>;
  using DecorationEvent = Engine::Event<TerrariumDecoration*>;

  /// The placed objects, in the order they were placed or restored.
  std::vector<Engine::Handle<TerrariumDecoration>> decorations;
  std::string saveFileName = "terrarium.sav";  // setting
  SortingLayerMask layers;                      // setting: at least one layer
  int defaultLayerIndex = 0;                    // into layers.LayerIDs: where new objects go
  float timeBetweenSaves = 15.0f;               // seconds of real time
  bool isSaveTimerRunning = false;
  /// The ground critters walk on, world units: they never leave it.
  Engine::Vector2 areaMin{-4.5f, -7.0f};  // setting
  Engine::Vector2 areaMax{4.5f, 7.0f};    // setting

  /// Raised after a saved arrangement was restored; at the start of every save; when an
  /// object was placed (not restored); and when the player removed one, before it goes.
  static inline TerrariumEvent OnTerrariumLoad;
  static inline TerrariumEvent OnTerrariumSave;
  static inline DecorationEvent OnDecorationInstantiate;
  static inline DecorationEvent OnDecorationDestroy;

  int Count() const { return static_cast<int>(decorations.size()); }
  /// Places a new object of the asset, on the default layer; the caller has Use()d a unit.
  TerrariumDecoration* InstantiateDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData);
  TerrariumDecoration* InstantiateDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData,
                                             Engine::Vector2 position, float rotation);
  /// Removes a placed object and gives its unit back.
  void DestroyDecoration(TerrariumDecoration* decoration);
  bool CanGoUpLayer(const TerrariumDecoration& decoration) const;
  bool CanGoDownLayer(const TerrariumDecoration& decoration) const;
  void SetDefaultLayer(int index);
  /// Asks for a save: one follows `timeBetweenSaves` after the first ask of a burst.
  void BeginSaveTimer();
  void SaveTerrarium();
  /// Reads the file and restores it (once the owned amounts are in).
  void LoadTerrarium();
  /// Removes every placed object, giving each unit back; raises nothing.
  void Clear();
  /// Whether the saved arrangement has been restored (or there was none).
  bool Restored() const { return restored_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  TerrariumDecoration* Place(const TerrariumDecorationData& decorationData);
  TerrariumDecoration* LoadDecoration(const std::shared_ptr<TerrariumDecorationData>& decorationData,
                                      const DecorLocation& location);
  void OnLoadTerrarium(const SavedTerrarium& loadedTerrarium);
  void LoadFailed();
  void OnOwnershipReady();
  void OnSaved(bool saved);
  void OnQuitting();
  Engine::Routine SaveTimer();
  std::vector<Engine::Handle<TerrariumDecoration>> Live() const;

  bool loadAsked_ = false;
  bool restored_ = false;
  bool heldSaid_ = false;
  Engine::RoutineHandle saveTimer_;
  Engine::Subscription ownershipReady_;
};
