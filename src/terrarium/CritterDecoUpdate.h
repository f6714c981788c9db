#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class CritterData;
class TerrariumCritterData;

/// One row of the after-game panel: a critter entry's icon and its progress to the next
/// unit, "7/10".
struct CritterDisplayObject {
  std::shared_ptr<TerrariumCritterData> critter;  // setting
  Engine::Handle<Engine::GameObject> parentObj;   // setting: the row, with a text and an image
  Engine::Handle<Engine::Text> updateText;        // the first text inside the row
  Engine::Handle<Engine::Image> iconImage;        // the first image inside the row

  /// Finds the row's text and image and shows the entry's icon.
  void UpdateData();
  /// Shows the progress and the catches a unit takes, joined by "/".
  void UpdateObj();
  std::shared_ptr<CritterData> GetCritter() const;
  void Describe(Engine::Fields& fields) { fields("critter", critter)("parentObj", parentObj); }
};

/// The after-game panel of caught critters: each time it shows, a row for every species
/// caught in the game just played, with its progress towards the next terrarium unit.
class CritterDecoUpdate : public Engine::Component {
  ENGINE_TYPE_NAME(CritterDecoUpdate)

 public:
  std::vector<CritterDisplayObject> displayObjects;  // setting

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};
