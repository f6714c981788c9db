#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class TerrariumCritterData;
class TweenToPos;

/// The unlock banner: whenever a watched critter entry gains a unit it slides in with the
/// species' icon and "textToAddAtStart name textToAddAtEnd", stays `waitTime` seconds and
/// slides back. The markers are interface elements (screen points) or world objects.
class CritterUnlockPopUp : public Engine::Component {
  ENGINE_TYPE_NAME(CritterUnlockPopUp)

 public:
  std::vector<std::shared_ptr<TerrariumCritterData>> critters;  // setting: the entries watched
  Engine::Handle<Engine::Image> icon;                          // setting
  Engine::Handle<Engine::Text> text;                           // setting
  std::string textToAddAtStart;                                // setting
  std::string textToAddAtEnd;                                  // setting
  Engine::Handle<Engine::GameObject> unpoppedPosition;         // setting: where it hides
  Engine::Handle<Engine::GameObject> poppedPosition;           // setting: where it shows
  float waitTime = 2.0f;                                       // setting: seconds shown
  Engine::Handle<TweenToPos> tweener;                          // found among its children

  void OnCritterOwnedChange(TerrariumCritterData* newOwnedData);
  /// The caption for a species' display name.
  std::string Caption(const std::string& displayName) const;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};
