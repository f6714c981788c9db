#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/Statistics.h"
#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

class CritterData;
class TerrariumCatalogue;

/// Something the player can put into the terrarium: a decoration (bought or given) or, in
/// the subclass, a critter (earned by catching its species). A shared data asset that counts
/// the units the player owns and how many of them are placed in the terrarium now. While it
/// is enabled it is in its world's catalogue registry (TerrariumCatalogue), where the
/// terrarium and the ownership save find it by its name: the name the save files use.
class TerrariumDecorationData : public Engine::Asset {
  ENGINE_TYPE_NAME(TerrariumDecorationData)

 public:
  using ChangeEvent = Engine::Event<int>;
  using DecorationEvent = Engine::Event<TerrariumDecorationData*>;

  /// The template copied into the terrarium for each unit placed: a TerrariumDecoration with
  /// a sprite drawer and a 2D collider (where a finger picks it up).
  std::shared_ptr<Engine::Template> sceneObject;  // setting
  /// The picture menus and displays show (an art name).
  std::string menuIcon;  // setting

  /// Raised with the units still free (owned - placed) whenever the placed count changes,
  /// and with the owned count when the asset is enabled.
  ChangeEvent OnAvailableChange;
  /// Raised with the new owned count whenever Owned is written (not by SetOwnedWithoutNotify).
  ChangeEvent OnOwnedChangeInteger;

  /// Raised after an asset joined, and after one left, its world's registry.
  static inline DecorationEvent OnAdd;
  static inline DecorationEvent OnRemove;
  /// For the trace: every owned count written (the asset, the new count) and every change of
  /// what is free (the asset, the units still free).
  static inline Engine::Event<TerrariumDecorationData*, int> OnAnyOwnedChange;
  static inline Engine::Event<TerrariumDecorationData*, int> OnAnyAvailableChange;

  /// The current world's registry: every enabled catalogue asset, in the order they were
  /// enabled. Empty without a world.
  static const std::vector<std::shared_ptr<TerrariumDecorationData>>& decorations();
  /// The first registered asset of exactly that name (case counts), or nullptr.
  static std::shared_ptr<TerrariumDecorationData> FindByName(const std::string& name);

  virtual int Owned() const { return owned; }
  /// Stores the count and raises OnOwnedChangeInteger (never OnAvailableChange).
  virtual void SetOwned(int value);
  int AmountUsed() const { return amountUsed; }
  int AmountAvailable() const { return owned - amountUsed; }

  /// Takes one free unit for placing; false (and nothing changed) when none is free.
  bool Use();
  /// Gives one placed unit back; nothing when none is placed.
  void Return();
  /// Owned += newAdd, through SetOwned with every event of the write.
  void Add(int newAdd);
  /// The picture to show for it.
  virtual std::string GetIcon() const { return menuIcon; }
  /// Stores the owned count and raises nothing (what a load does).
  void SetOwnedWithoutNotify(int amount) { owned = amount; }

  /// What the engine does as the asset is loaded into a world and as it leaves it: the
  /// placed count starts at 0 and the asset joins (leaves) that world's registry, which
  /// calls them (TerrariumCatalogue).
  virtual void OnEnable(TerrariumCatalogue& registry);
  virtual void OnDisable(TerrariumCatalogue& registry);

  void Describe(Engine::Fields& fields) override;

 protected:
  void SetAmountUsed(int value);
  void StaticListAdd(TerrariumCatalogue& registry);
  void StaticListRemove(TerrariumCatalogue& registry);

  int owned = 0;       // setting: the units owned before any save is applied
  int amountUsed = 0;  // not stored: the units placed in the terrarium now
};

/// A collectable species: every `amountPerUnlock` catches of it (the catch statistics'
/// count under the species' objectName) add one owned unit.
class TerrariumCritterData : public TerrariumDecorationData {
  ENGINE_TYPE_NAME(TerrariumCritterData)

 public:
  using OwnedChangeEvent = Engine::Event<TerrariumCritterData*>;

  std::shared_ptr<CritterData> critter;  // setting: the species
  int amountPerUnlock = 10;              // setting: catches per unit, positive
  /// Raised with the asset after Owned was written (after OnOwnedChangeInteger).
  OwnedChangeEvent OnOwnedChangeData;
  /// For the trace: a critter entry's owned count written through SetOwned.
  static inline OwnedChangeEvent OnAnyCritterOwnedChange;
  /// The unlocked amount already turned into owned units in this run.
  int previousUnlocked = 0;

  /// The species' caught count; 0 for one never counted or without a species.
  int GetStat() const;
  int AmountUnlocked() const;
  int ProgressToNextUnlock() const;
  /// The statistics' word that the species' count changed.
  void OnStatChange(std::uint32_t stat, ChangeCause cause);

  void SetOwned(int value) override;
  void OnEnable(TerrariumCatalogue& registry) override;
  void OnDisable(TerrariumCatalogue& registry) override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Subscription statChange_;
};

/// A critter whose real look can be hidden (the settings' gentler look): while the
/// preference switch is 1 its menus show `censoredIcon`.
class TerrariumCensorCritterData : public TerrariumCritterData {
  ENGINE_TYPE_NAME(TerrariumCensorCritterData)

 public:
  std::string playerPrefsKey = "censorCritters";  // setting
  std::string censoredIcon;                       // setting: an art name

  std::string GetIcon() const override;
  void Describe(Engine::Fields& fields) override;
};
