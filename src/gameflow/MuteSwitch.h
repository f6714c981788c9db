#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
}

/// One of the two sound switches in sight on the main menu: effects or music. A tap flips
/// the audio manager's switch and is heard at once: turning effects on plays the click,
/// turning music on brings the music in where it is (started if nothing plays). Its crossed
/// icon shows while its sound is muted, whichever switch (here or in the settings) flipped it.
class MuteSwitch : public Engine::Component {
  ENGINE_TYPE_NAME(MuteSwitch)

 public:
  enum class Sound { Effects, Music };

  // Settings.
  Sound sound = Sound::Effects;
  /// The crossed icon over the switch.
  Engine::Handle<Engine::GameObject> offIcon;

  void Toggle();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void ShowState();
};
