#pragma once

#include <string_view>

#include "critters/Critter.h"

/// A spider: its movement lives in its controller's states. A loop around it starts its
/// attack ("Attack"), unless one is under way, and the attack state shoots a web straight
/// ahead that cuts the line where it lies.
class Spider : public Critter {
  ENGINE_TYPE_NAME(Spider)

 public:
  static constexpr std::string_view webTag = "SpiderWeb Projectile";

  /// Plays the shot and sends one web from the pool off from the spider's position and turn;
  /// with no free web, nothing is shot.
  void WebAttack();

  void Describe(Engine::Fields& fields) override;

 protected:
  void BugInitialise() override;
  void BugUpdate() override {}
  void BugDie() override {}
  void BugCapture() override;
  void BugLineBreak() override {}
  void OnAiActivate() override {}
};
