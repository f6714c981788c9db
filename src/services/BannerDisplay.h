#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/HouseAdverts.h"

namespace Vesprin {

/// A screen that wants the banner while it shows (the menus). The banner stays hidden once
/// the no-adverts unlock is owned: the player paid to be rid of it. Going from one such
/// screen to another keeps it up: it is hidden when the last live one goes.
class BannerDisplay : public Engine::Component {
  ENGINE_TYPE_NAME(BannerDisplay)

 public:
  Engine::BannerPosition bannerAlign = Engine::BannerPosition::Bottom;  // setting

  void ShowBanner();
  /// How many banner displays are live in the current world.
  static std::size_t LiveCount();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine WaitForAdsInitialized();
};

}  // namespace Vesprin

/// Leaves room for the banner: an interface element (a screen's panel) whose bottom edge is
/// kept above the banner while one shows, so that no button is ever under it; the rest of
/// the screen moves up with it. The element should fill its parent (anchors 0,0 to 1,1); it
/// is measured from its top (pivot y 1) once it leaves room.
class BannerRoom : public Engine::Component {
  ENGINE_TYPE_NAME(BannerRoom)

 public:
  /// Canvas units of the room now left at the bottom.
  float room() const { return room_; }
  void Describe(Engine::Fields& fields) override;

 protected:
  void LateUpdate() override;

 private:
  float room_ = 0.0f;
};
